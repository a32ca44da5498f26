#pragma once

#include <QString>
#include <QVariantList>

// What the program asks of the system and of the process.
namespace SystemServices {
// Runs the configured incoming-call command without a shell; "$1" and "$2" are replaced inside the arguments.
void runCommandLine(const QString &command, const QString &first, const QString &second);
// A configuration address the user typed: fetched and applied without a second question.
void useFetchConfig(const QString &configUrl);
// Uniform in [0, size); 0 for size 0.
int randomIndex(int size);
QVariantList append(const QVariantList &a, const QVariantList &b);
// Ends the process through the crash handler, to test crash reports.
void forceCrash();
} // namespace SystemServices
