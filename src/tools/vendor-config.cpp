// corvella-vendor-config: shows and sets the stored settings of a client profile, for the
// person who provisions a tablet. It writes the same record the client reads, and the
// password only into the secure store, read from standard input.

#include "InstanceLock.h"
#include "PersistenceService.h"
#include "RuntimeInfo.h"
#include "SecureStore.h"
#include "settings/SettingsProvisioning.h"
#include "settings/VendorSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>

namespace {

// Exit codes (listed in the README).
enum Exit {
    OK = 0,
    FAILED = 1, // storage or the secure store could not be written
    USAGE = 2, // a bad option, an unknown field or a bad value: nothing changed
    CLIENT_RUNS = 3, // a client holds the folder: nothing changed
};

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int fail(int code, const QString &message)
{
    err() << "corvella-vendor-config: " << message << Qt::endl;
    return code;
}

// Runs one secure store call to its answer.
SecureStore::Result wait(const std::function<void(SecureStore::WriteCallback)> &call)
{
    QEventLoop loop;
    bool answered = false;
    SecureStore::Result result = SecureStore::Result::Failed;
    call([&](SecureStore::Result r) {
        answered = true;
        result = r;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    return result;
}

void waitUntilLoaded(VendorSettings *settings)
{
    if (settings->isLoaded())
        return;
    QEventLoop loop;
    QObject::connect(settings, &VendorSettings::loadedChanged, &loop, &QEventLoop::quit);
    loop.exec();
}

QString storeProblem(SecureStore::Result result)
{
    return result == SecureStore::Result::Unavailable
        ? QStringLiteral("no secure store can be reached (it needs a session bus and an unlocked "
                         "keyring); the password was not stored")
        : QStringLiteral("the secure store refused the password; it was not stored");
}

} // namespace

int main(int argc, char *argv[])
{
    // As the client: the settings it writes are the user's alone.
    ::umask(S_IRWXG | S_IRWXO);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvella-vendor"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvella"));
    QCoreApplication::setApplicationVersion(RuntimeInfo::appVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows and sets the stored settings of a Corvella vendor client profile.\n"
                       "Without --set or --password-stdin it lists every field. Close the client first."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption configDir(
        "config-dir", "Folder of the stored settings (default: the user's own).", "dir");
    const QCommandLineOption set(
        "set", "Set a field (repeatable), e.g. posIntegrationMode=1.", "field=value");
    const QCommandLineOption passwordStdin(
        "password-stdin", "Read the password from standard input into the secure store.");
    const QCommandLineOption list("list", "List every field with its value (the default).");
    parser.addOptions({ configDir, set, passwordStdin, list });
    if (!parser.parse(app.arguments()))
        return fail(USAGE, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(
            qPrintable(parser.helpText().replace(app.arguments().first(), "corvella-vendor-config")), stdout);
        return OK;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("corvella-vendor-config %s\n", qPrintable(RuntimeInfo::appVersion()));
        return OK;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(
            USAGE, QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    QList<SettingsProvisioning::Assignment> assignments;
    for (const QString &item : parser.values(set)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq <= 0)
            return fail(USAGE, QStringLiteral("--set wants field=value, not '%1'").arg(item));
        assignments.append({ item.left(eq), item.mid(eq + 1) });
    }
    const bool changes = !assignments.isEmpty() || parser.isSet(passwordStdin);

    SettingsPersistenceService persistence(parser.value(configDir));
    PersistenceService::setInstance(&persistence);
    const QString folder = persistence.storageLocation();
    QDir().mkpath(folder);
    if (changes && InstanceLock::isHeldElsewhere(folder))
        return fail(CLIENT_RUNS,
            QStringLiteral("a client is running on %1; close it first (it saves the whole record "
                           "after every poll and would overwrite the change). Nothing was changed.")
                .arg(folder));
    // Held while editing, so that a client cannot start meanwhile and overwrite the change.
    InstanceLock lock(folder);
    if (changes && !lock.tryAcquire())
        return fail(FAILED,
            QStringLiteral("the settings folder %1 cannot be locked. Nothing was changed.").arg(folder));

    VendorSettings::registerType();
    // Only a change stores a record; looking at a folder without one shows the defaults.
    VendorSettings defaults;
    const bool existed = VendorSettings::shared() != nullptr;
    VendorSettings *settings = changes ? VendorSettings::loadOrCreate() : VendorSettings::shared();
    if (!settings)
        settings = &defaults;
    waitUntilLoaded(settings);
    // A change that fails leaves the folder as it was, without the record made for it.
    const auto refuse = [&](int code, const QString &message) {
        if (changes && !existed)
            QFile::remove(persistence.filePath());
        return fail(code, message);
    };

    const QString userBefore = settings->userName();
    SettingsProvisioning provisioning(settings);
    QString error;
    if (!provisioning.apply(assignments, &error))
        return refuse(USAGE, error + QStringLiteral(". Nothing was changed."));

    if (parser.isSet(passwordStdin)) {
        if (settings->userName().isEmpty())
            return refuse(USAGE, QStringLiteral("set userName before the password. Nothing was changed."));
        std::string line;
        std::getline(std::cin, line);
        const QString password = QString::fromStdString(line).remove(u'\r');
        if (password.isEmpty())
            return refuse(USAGE, QStringLiteral("no password on standard input. Nothing was changed."));
        settings->setPassword(password);
    }
    // The secret first, under the client's own key for this account, waiting for the store's
    // answer: the record is saved only once its password is where the client will look.
    const bool secretMoves = parser.isSet(passwordStdin) || settings->userName() != userBefore;
    if (secretMoves && !settings->userName().isEmpty() && !settings->password().isEmpty()) {
        const SecureStore::Result result = wait([&](SecureStore::WriteCallback done) {
            SecureStore::instance()->write(
                settings->secretKey(settings->userName()), settings->password(), done);
        });
        if (result != SecureStore::Result::Ok)
            return refuse(FAILED, storeProblem(result) + QStringLiteral(". Nothing was changed."));
    }

    if (changes && !VendorSettings::save())
        return refuse(
            FAILED, QStringLiteral("the settings file %1 could not be written").arg(persistence.filePath()));

    QTextStream out(stdout);
    out << "# " << persistence.filePath() << "\n";
    for (const QString &field : SettingsProvisioning::fieldNames())
        out << field << "=" << provisioning.valueText(field) << "\n";
    PersistenceService::setInstance(nullptr);
    return OK;
}
