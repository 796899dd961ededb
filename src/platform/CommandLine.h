#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line sets for one run of the client. Reading it needs no application
// object and no display, so --help, --version and every mistake in the options are
// answered before any window system is touched.
struct CommandLine
{
    enum class Outcome {
        Run, // go on and start the client
        Exit, // print `output` (stdout) or `error` (stderr) and end with `exitCode`
    };

    Outcome outcome = Outcome::Run;
    int exitCode = 0;
    QString output;
    QString error;

    // The extra trust file and its content, read here but trusted only once the application
    // object exists (RuntimeConfig::setCaCertificates); empty without --ca-file.
    QString caFile;
    QByteArray caPem;

    // Language code of the screens (--lang); empty for the system's language.
    QString language;
    // Folder of the stored settings; empty for the user's own.
    QString configDir;
    // Stored fields that no screen edits, for an installer or the demo to preset.
    std::optional<int> posMode;
    // Absolute: a relative folder is taken from the working directory of this run.
    std::optional<QString> posOutputDir;
    std::optional<QString> posTemplate;
    std::optional<bool> autoSignIn;
    // --printer: checked to be a printer's address, or empty for none.
    std::optional<QString> printerAddress;
    // --fullscreen: stored, so that a kiosk keeps it; corvella-vendor-config undoes it.
    bool fullscreen = false;

    // Reads `arguments` (the program name first). When the run goes on, the service host and
    // the web site base are in RuntimeConfig; when it does not, nothing there has changed. Qt's own options
    // (-platform, -style, ...) are left to Qt.
    static CommandLine parse(const QStringList &arguments);
};
