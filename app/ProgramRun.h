#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Runs a program found on PATH with its arguments handed over as they are,
// never through a shell. It gets /dev/null as input, our output and error
// channels and no other descriptor of ours, and a session of its own, so it
// outlives us and our terminal. `done` is called once, from the event loop
// and never before runProgram returns, with whether the program started and
// ended with exit code 0. The program is never killed: when `context` goes
// first, no call comes and the program runs on by itself.
void runProgram(const QString& program, const QStringList& arguments, QObject* context,
    std::function<void(bool succeeded)> done);
