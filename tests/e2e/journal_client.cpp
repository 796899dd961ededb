// The client's core as a process of its own, for tests that kill it: the controller, the
// facade and its queue, HTTPS, real timers, the settings file, the keyring and the action
// journal in the settings folder, set up as the application sets them up. It signs in
// with the credentials given, or by itself from the stored settings as the login screen
// does; staff taps come in on standard input, one JSON object per line:
//   {"do": "accept", "id": "123", "minutes": 5}     (no "minutes": an accept without a time)
//   {"do": "reject", "id": "123", "reason": "..."}  (no "reason": a reject without one)
//   {"do": "ready", "id": "123"}
//   {"do": "signout"}                               (says "signed-out")
//   {"do": "quit"}
// A tap on an order that an action holds is answered "not-taken <do> <id>".
// It reports on standard output: "signed-in", "password-stored" once the keyring holds the
// password (a kill before that loses it, and with it the sign-in by itself), "orders <ids>"
// after each merge, "pending <n>" when the count of actions not yet delivered changes, and
// after each failed attempt to send an action "attempt-failed <id> offers <actions> waiting
// <text>": what the order's row offers then (accept,reject / cash / ready / none) and says,
// after each orders answer "polled alert <on|off> <id>=<status>[/busy],...", and "notice
// <text>" when the notice of an action the service refused shows a new text.
//
// --printer ADDRESS sets the receipt printer; "print-waiting <n>" then says how many of its
// jobs wait whenever that changes.
//
// --die-after-commit-of ID kills the process with SIGKILL the moment the journal has
// committed an action of order ID, before the controller goes on (to the docket).

#include "InstanceLock.h"
#include "PersistenceService.h"
#include "RuntimeConfig.h"
#include "SecureStore.h"
#include "SoundPlayer.h"
#include "Timer.h"
#include "control/TabletAppController.h"
#include "event/OrderServiceEvent.h"
#include "model/AppModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "service/ActionJournal.h"
#include "service/PrintQueue.h"
#include "settings/VendorSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

class SilentSoundPlayer : public SoundPlayer
{
public:
    void play() override { }
    void setVolume(int) override { }
    bool hasOutput() const override { return false; }
};

// The journal, with the kill point the tests ask for.
class KillableJournal : public ActionJournal
{
public:
    QString dieAfterCommitOf;

    qint64 record(const JournalEntry &entry) override
    {
        const qint64 id = ActionJournal::record(entry);
        if (id > 0 && !dieAfterCommitOf.isEmpty() && entry.orderId == dieAfterCommitOf)
            std::raise(SIGKILL);
        return id;
    }
};

void say(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The buttons an order's row shows, as the order entry decides them.
QString offeredActions(const OrderPresenter *p)
{
    if (p->isProcessingAction() || !p->waitingText().isEmpty())
        return QStringLiteral("none");
    if (p->status() == QLatin1String("TOPUP-PENDING"))
        return QStringLiteral("cash");
    if (p->isNewOrder())
        return QStringLiteral("accept,reject");
    if (p->showReadyButton())
        return QStringLiteral("ready");
    return QStringLiteral("none");
}

// The controller logs each failed attempt it hands to the order; the state is reported
// once that is done.
const QString ATTEMPT_FAILED_LINE = QStringLiteral("Handling cancel request for order ");
// ... and each orders answer before it merges it.
const QString ORDERS_ANSWER_LINE = QStringLiteral("Orders answer: ");
QtMessageHandler g_previousHandler = nullptr;
std::function<void(const QString &)> g_attemptFailed;
std::function<void()> g_polled;

void watchLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(ATTEMPT_FAILED_LINE) && g_attemptFailed) {
        const QString id = message.mid(ATTEMPT_FAILED_LINE.size());
        QTimer::singleShot(0, [id] { g_attemptFailed(id); });
    }
    if (message.startsWith(ORDERS_ANSWER_LINE) && g_polled)
        QTimer::singleShot(0, [] { g_polled(); });
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption configDir("config-dir", "settings folder", "DIR");
    const QCommandLineOption apiHost("api-host", "service host", "HOST");
    const QCommandLineOption caFile("ca-file", "CA to trust", "FILE");
    const QCommandLineOption user("user", "sign in as", "NAME");
    const QCommandLineOption password("password", "with this password", "TEXT");
    const QCommandLineOption docketDir("docket-dir", "write dockets here (mode 1)", "DIR");
    const QCommandLineOption dieAfter("die-after-commit-of", "kill point", "ID");
    const QCommandLineOption printer("printer", "receipt printer", "ADDRESS");
    parser.addOptions({ configDir, apiHost, caFile, user, password, docketDir, dieAfter, printer });
    parser.process(app);

    SettingsPersistenceService persistence(parser.value(configDir));
    const QString folder = persistence.storageLocation();
    InstanceLock lock(folder);
    if (!lock.tryAcquire()) {
        say("locked");
        return 2;
    }
    PersistenceService::setInstance(&persistence);
    VendorSettings::registerType();
    RuntimeConfig::setApiHost(parser.value(apiHost));
    QString error;
    if (!RuntimeConfig::setCaFile(parser.value(caFile), &error))
        qFatal("cannot trust the CA: %s", qPrintable(error));
    KillableJournal journal;
    journal.dieAfterCommitOf = parser.value(dieAfter);
    journal.open(folder);
    ActionJournal::setInstance(&journal);
    SilentSoundPlayer sound;
    SoundPlayer::setInstance(&sound);

    VendorSettings *settings = VendorSettings::loadOrCreate();
    if (parser.isSet(docketDir)) {
        settings->setPosIntegrationMode(1);
        settings->setPosIntegrationOutputDir(parser.value(docketDir));
    }
    if (parser.isSet(printer))
        settings->setPrinterAddress(parser.value(printer));
    settings->setAutoSignIn(true);
    VendorSettings::save();

    TabletAppController *controller = AppModel::getInstance()->appController();
    OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter();
    PrintQueue *printQueue = controller->printQueue();
    say("print-waiting " + QString::number(printQueue->waiting()));
    QObject::connect(printQueue, &PrintQueue::waitingChanged, printQueue,
        [printQueue] { say("print-waiting " + QString::number(printQueue->waiting())); });
    QString signedInUser;
    QString signedInPassword;
    std::function<void()> confirmStoredPassword = [&] {
        SecureStore::instance()->read(
            settings->secretKey(signedInUser), [&](SecureStore::Result result, const QString &value) {
                if (result == SecureStore::Result::Ok && value == signedInPassword)
                    say("password-stored");
                else
                    QTimer::singleShot(200, &app, confirmStoredPassword);
            });
    };
    controller->addEventListener(OrderServiceEvent::LOGIN_SUCCESS_EVENT, [&](const Event &) {
        // What the login screen stores at a successful sign-in.
        settings->setUserName(signedInUser);
        settings->setPassword(signedInPassword);
        settings->setDoAutoSignIn(settings->autoSignIn());
        VendorSettings::save();
        say("signed-in");
        confirmStoredPassword();
    });
    g_attemptFailed = [orders](const QString &id) {
        if (const OrderPresenter *p = orders->getPresenterForOrderId(id))
            say("attempt-failed " + id + " offers " + offeredActions(p) + " waiting " + p->waitingText());
    };
    g_polled = [orders, controller] {
        QStringList states;
        for (const OrderPresenter *p : orders->orders())
            states << p->so_id() + "=" + p->status() + (p->isProcessingAction() ? "/busy" : "");
        states.sort();
        say(QStringLiteral("polled alert %1 %2")
                .arg(controller->orderSoundTimer()->running() ? "on" : "off", states.join(',')));
    };
    StatusAreaPresenter *statusArea = AppModel::getInstance()->statusArea();
    QString lastNotice;
    auto reportNotice = [&] {
        const QString text = statusArea->text(TabletAppController::REFUSED_ACTION_NOTICE);
        if (!text.isEmpty() && text != lastNotice)
            say("notice " + text);
        lastNotice = text;
    };
    QObject::connect(statusArea, &StatusAreaPresenter::countChanged, statusArea, reportNotice);
    QObject::connect(statusArea, &StatusAreaPresenter::dataChanged, statusArea, reportNotice);
    g_previousHandler = qInstallMessageHandler(watchLog);
    QObject::connect(orders, &OrdersListPresenter::queueChanged, orders, [orders] {
        QStringList ids;
        for (const OrderPresenter *p : orders->orders())
            ids << p->so_id();
        ids.sort();
        say("orders " + ids.join(','));
    });
    int lastPending = -1;
    QObject::connect(controller, &TabletAppController::pendingActionCountChanged, controller, [&] {
        if (controller->pendingActionCount() != lastPending) {
            lastPending = controller->pendingActionCount();
            say("pending " + QString::number(lastPending));
        }
    });

    auto signIn = [&](const QString &name, const QString &secret) {
        signedInUser = name;
        signedInPassword = secret;
        controller->initService(name, secret);
        controller->startService();
    };
    auto signInWhenLoaded = [&] {
        if (parser.isSet(user))
            signIn(parser.value(user), parser.value(password));
        else if (settings->autoSignIn() && settings->doAutoSignIn())
            signIn(settings->userName(), settings->password());
        else
            say("no-auto-sign-in");
    };
    // The password comes from the keyring, which answers asynchronously.
    if (settings->isLoaded())
        signInWhenLoaded();
    else
        QObject::connect(settings, &VendorSettings::loadedChanged, &app, [&] {
            if (settings->isLoaded())
                signInWhenLoaded();
        });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject command = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            const QString what = command.value("do").toString();
            OrderPresenter *presenter = orders->getPresenterForOrderId(command.value("id").toString());
            if (what == "quit") {
                app.quit();
            } else if (what == "signout") {
                controller->stopService();
                say("signed-out");
            } else if (!presenter) {
                say("unknown-order " + command.value("id").toString());
            } else if (presenter->isProcessingAction()) {
                say("not-taken " + what + " " + presenter->so_id());
            } else if (what == "ready") {
                presenter->sendOrderReady();
            } else if (what == "accept") {
                presenter->sendOrderAccept(
                    command.contains("minutes") ? command.value("minutes").toInt() : -1);
            } else if (what == "reject") {
                presenter->sendOrderReject(
                    command.contains("reason") ? command.value("reason").toString() : QString());
            }
        }
    });

    const int result = app.exec();
    qInstallMessageHandler(g_previousHandler);
    g_attemptFailed = nullptr;
    g_polled = nullptr;
    AppModel::destroyInstance();
    ActionJournal::setInstance(nullptr);
    SoundPlayer::setInstance(nullptr);
    PersistenceService::setInstance(nullptr);
    return result;
}
