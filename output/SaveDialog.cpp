#include "output/SaveDialog.h"

#include "app/WorkScreen.h"

#include <QRegularExpression>
#include <QShowEvent>

SaveDialog::SaveDialog(QWidget* parent, const QString& caption, const QString& fallbackSuffix)
    : QFileDialog(parent, caption)
    , m_fallbackSuffix(fallbackSuffix)
{
    // Qt's own dialog on every desktop, in the program's language; set before
    // anything else, as the dialog's widgets come from it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setDefaultSuffix(fallbackSuffix);
}

void SaveDialog::accept()
{
    // Qt appends the default suffix to a name without a dot when it takes the name.
    const QString extension = filterExtension(selectedNameFilter());
    setDefaultSuffix(extension.isEmpty() ? m_fallbackSuffix : extension);
    QFileDialog::accept();
}

void SaveDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    FensterZentrieren(*this);
}

QString filterExtension(const QString& nameFilter)
{
    // The patterns are in the last parentheses, or the whole text without them.
    static const QRegularExpression described(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    static const QRegularExpression plainPattern(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch inParentheses = described.match(nameFilter);
    const QString patterns = inParentheses.hasMatch() ? inParentheses.captured(1) : nameFilter;
    const QString first = patterns.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QRegularExpressionMatch extension = plainPattern.match(first);
    return extension.hasMatch() ? extension.captured(1) : QString();
}
