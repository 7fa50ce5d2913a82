"""A CUPS of the test's own: a cupsd with its own configuration, spool and logs in the
session's folder, listening on nothing but a unix socket there, with one queue, a PDF
printer whose jobs the scheduler writes into a file. The program reaches it through
CUPS_SERVER; the machine's own cupsd and printers stay out of reach, as the session's
environment keeps them for every test."""

import grp
import os
import subprocess

from harness import fail, wait_until

# A4 (595 x 842 pt) with an unprintable border on every side. pdftopdf, the filter of a PDF
# printer, hands the PDF on as the printer's final format.
_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF Printer)"
*ModelName: "Test PDF Printer"
*ShortNickName: "Test PDF Printer"
*NickName: "Test PDF Printer"
*PSVersion: "(3010) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "{border:.2f} {border:.2f} {right:.2f} {top:.2f}"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*DefaultResolution: 600dpi
"""

# Anyone who reaches the socket may do anything: it lies in the session's folder.
_CUPSD_CONF = """LogLevel info
Listen {socket}
Browsing No
WebInterface No
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""

# Every file the scheduler writes lies in the session's folder: the system's printcap and
# certificates too would otherwise be overwritten. A scheduler run by root starts its filters
# as lp, which must reach the spool; without TempDir it keeps its own inside the spool. A
# file: device is the job's output file.
_CUPS_FILES_CONF = """ServerRoot {root}/conf
RequestRoot {root}/spool
CacheDir {root}/cache
StateDir {root}/state
ServerKeychain {root}/ssl
Printcap {root}/printcap
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
FileDevice Yes
{run_as}"""

_FILTER_USER = "lp"


class PdfPrinter:
    """The session's own cupsd with one queue, the default, named `name`: a PDF printer on
    A4 paper whose printable area starts BORDER_MM from each edge."""

    BORDER_MM = 4

    def __init__(self, session, name="Testdrucker"):
        self.name = name
        self.root = session._dir("cups")
        self.socket = os.path.join(self.root, "cups.sock")
        self.output = os.path.join(self.root, "out", "job.pdf")
        self.env = {"CUPS_SERVER": self.socket}
        # The scheduler and lpadmin live in sbin, which a user's PATH may lack.
        path = session.env.get("PATH", "/usr/bin:/bin") + ":/usr/sbin:/sbin"
        self._client_env = dict(session.env, PATH=path, **self.env)
        for folder in ("conf", "log", "out"):
            session._dir(f"cups/{folder}")
        run_as = ""
        if os.geteuid() == 0:
            # Only root and the filters' user may pass through the session's folder.
            group = grp.getgrnam(_FILTER_USER).gr_gid
            os.chown(session.tmp, 0, group)
            os.chmod(session.tmp, 0o710)
            run_as = f"User {_FILTER_USER}\nGroup {_FILTER_USER}\n"
        self._write("cupsd.conf", _CUPSD_CONF.format(socket=self.socket))
        self._write("cups-files.conf", _CUPS_FILES_CONF.format(root=self.root, run_as=run_as))
        border = self.BORDER_MM * 72 / 25.4
        self._write("printer.ppd", _PPD.format(border=border, right=595 - border, top=842 - border))
        session._spawn(
            ["cupsd", "-f", "-c", os.path.join(self.root, "cupsd.conf"),
             "-s", os.path.join(self.root, "cups-files.conf")],
            {"PATH": path, "DBUS_SYSTEM_BUS_ADDRESS": session.env["DBUS_SYSTEM_BUS_ADDRESS"]}, "cupsd")
        wait_until(lambda: "scheduler is running" in self._client("lpstat", "-r", check=False),
                   15, lambda: "the private cupsd does not answer\n" + self.log())
        self._client("lpadmin", "-p", name, "-E", "-v", "file:" + self.output,
                     "-P", os.path.join(self.root, "printer.ppd"))
        self._client("lpadmin", "-d", name)

    def _write(self, name, text):
        with open(os.path.join(self.root, name), "w") as f:
            f.write(text)

    def _client(self, *args, check=True):
        """Runs a CUPS client command against this cupsd and returns its output."""
        result = subprocess.run(list(args), env=self._client_env, capture_output=True,
                                timeout=20, check=False)
        text = (result.stdout + result.stderr).decode(errors="replace")
        if check and result.returncode != 0:
            fail(f"{' '.join(args)} failed ({result.returncode}): {text.strip()}\n" + self.log())
        return text

    def log(self):
        try:
            with open(os.path.join(self.root, "log", "error_log"), errors="replace") as f:
                return "--- the private cupsd's error_log:\n" + f.read()
        except OSError:
            return "(the private cupsd wrote no error_log)"

    def jobs(self, which):
        """The queue's job ids among `which` ("completed" or "not-completed")."""
        out = self._client("lpstat", "-W", which, "-o", self.name)
        return [line.split()[0] for line in out.splitlines() if line.startswith(self.name)]

    def wait_job(self, timeout=30):
        """Waits until the queue has finished its one job and returns the path of the PDF the
        printer received. The page log tells whether the job came out as one page."""
        def finished():
            done = not self.jobs("not-completed") and self.jobs("completed")
            # The scheduler logs a job's pages once it has ended.
            return done and self._page_log()

        wait_until(finished, timeout, lambda: "no job was completed:\n" + self._client(
            "lpstat", "-l", "-W", "all", "-o", self.name, check=False) + self.log())
        jobs, pages = self.jobs("completed"), self._page_log()
        if len(jobs) != 1 or len(pages) != 1 or " total 1 " not in pages[0]:
            fail(f"the queue did not print one job of one page: jobs {jobs}, page log {pages}\n"
                 + self.log())
        return self.output

    def _page_log(self):
        try:
            with open(os.path.join(self.root, "log", "page_log"), errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []
