#pragma once

#include "CountingSoundPlayer.h"
#include "MemoryPersistenceService.h"
#include "MemorySecureStore.h"
#include "RecordingScreenInhibitor.h"
#include "RecordingWindowControl.h"
#include "ScriptedHttpTransport.h"
#include "VirtualScheduler.h"

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <vector>

class HttpServer;
class MessageLog;
struct HttpAction;
struct HttpRequest;

// What a screen test drives besides clicks and keys: virtual time, the scripted network
// (answer, fail or leave hanging each transfer), the stored settings, the device profile,
// the recording window, the log, and real HTTPS servers for the dashboard page. One per
// process, made before the first engine: the singleton `TestDriver` of the test module.
class TestDriver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int windowFronts READ windowFronts)
    Q_PROPERTY(int windowBacks READ windowBacks)
    Q_PROPERTY(int windowReleases READ windowReleases)
    Q_PROPERTY(bool windowKeptInFront READ windowKeptInFront)
    Q_PROPERTY(bool windowMinimised READ windowMinimised)
    Q_PROPERTY(int soundPlays READ soundPlays)
    Q_PROPERTY(int soundVolume READ soundVolume)
public:
    explicit TestDriver(QObject *parent = nullptr);
    ~TestDriver() override;

    // Signs out, empties the queue, forgets the network's transfers and puts the settings,
    // the device profile and the window back to their defaults.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void shutdown();

    Q_INVOKABLE void advance(int ms);
    Q_INVOKABLE qint64 now() const;
    // The wall clock reads `iso` (UTC) now, and moves on with the virtual time.
    Q_INVOKABLE void setWallTime(const QString &iso);

    // Every request started since the last reset: {method, path, url, body}.
    Q_INVOKABLE QVariantList requests() const;
    // Transfers not yet answered: the same fields.
    Q_INVOKABLE QVariantList openRequests() const;
    // Answers the open transfers whose path contains `pathPart` (all of them with ""), and
    // returns how many it answered.
    Q_INVOKABLE int respond(const QString &pathPart, int status, const QString &body);
    Q_INVOKABLE int failIo(const QString &pathPart);
    // While down, every transfer fails at once with an I/O error.
    Q_INVOKABLE void setNetworkDown(bool down);

    // An orders answer for the given orders (each a JSON object as QML writes it).
    Q_INVOKABLE QString ordersPayload(const QVariantList &orders, bool isOpen = true) const;
    // Merges an orders answer straight into the queue, as the controller does.
    Q_INVOKABLE void feedOrders(const QString &payload);

    // Counts an order as received `ms` earlier than it was, so that the next merge moves its
    // row: the queue's order otherwise stands still once orders are in it.
    Q_INVOKABLE void backdateReceipt(const QString &soId, int ms);

    // Hands the queue an action answer for an order, as the controller does.
    Q_INVOKABLE void answerAction(const QString &soId, const QString &status);
    // An attempt to send the action that holds the order failed (it is tried again).
    Q_INVOKABLE void failAttempt(const QString &soId);

    Q_INVOKABLE QObject *settings() const;
    // Stores the settings under their name as the next start would find them.
    Q_INVOKABLE void saveSettings();
    // The fields as last stored (not the record in memory).
    Q_INVOKABLE QVariantMap storedSettings() const;
    // How often the settings were written.
    Q_INVOKABLE int storedSaves() const;

    // Empties the orders queue and nothing else (the session stays).
    Q_INVOKABLE void clearOrders();
    // The controller announces `type`, as it does for the service's news.
    Q_INVOKABLE void announce(const QString &type);

    // Runtime facts of the device: "LNX 6.4.2" is a desktop, "AND 6.4.2" a mobile one.
    Q_INVOKABLE void setDevice(const QString &versionText, qreal width, qreal height);
    // The window's size alone, as a resize gives it: what was taken from the profile stays.
    Q_INVOKABLE void setAppSize(qreal width, qreal height);
    Q_INVOKABLE void setDesktopWindow(bool present);

    // Whether the machine has an audio output, as the sound player reports it.
    Q_INVOKABLE void setSoundOutput(bool present);
    // Posts a notice to the status area as a source of the application would.
    Q_INVOKABLE void postNotice(const QString &key, const QString &text, bool warning, bool dismissable);

    // A key pressed and let go in the window of `item` (the test's own window is another
    // one when the test opens the application's window).
    Q_INVOKABLE void keyClick(QObject *item, int key, int modifiers = 0);

    // Where screenshots go: $CORVELLA_SCREENSHOTS, or a folder in the build tree.
    Q_INVOKABLE QString screenshotDir() const;

    // The client's log in a folder of this run, with `lines` numbered lines in it; returns
    // the folder. A folder for a test to write into; what the clipboard holds; the names in
    // a .tar.gz archive.
    Q_INVOKABLE QString installLog(int lines);
    Q_INVOKABLE QString scratchFolder(const QString &name) const;
    // An empty file at `path`, as the device of a printer plugged in; false if none could be made.
    Q_INVOKABLE bool makeFile(const QString &path) const;
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE QStringList archiveEntries(const QString &path) const;

    // An HTTPS server for the dashboard page. `trusted`: its certificate comes from the CA
    // that the run is told to trust; otherwise from a CA that nobody trusts.
    Q_INVOKABLE QString startHttps(bool trusted);
    // Requests the servers saw: {method, path, headers (map, lower-case names), body}.
    Q_INVOKABLE QVariantList httpsRequests() const;
    // A base address where nothing listens.
    Q_INVOKABLE QString deadBase() const;
    Q_INVOKABLE void setWebBase(const QString &base);

    // The stand-in ordering service, when it was built with the tests: started once per
    // run with no orders of its own, its CA made the one the run trusts. Returns its base
    // address, or an empty text when it is not built or does not come up.
    Q_INVOKABLE bool simulatorBuilt() const;
    Q_INVOKABLE QString startSimulator();
    // The requests the simulator logged: {method, path, headers (lower-case names), body}.
    Q_INVOKABLE QVariantList simulatorRequests() const;

    int windowFronts() const { return _window.fronts; }
    int windowBacks() const { return _window.backs; }
    int windowReleases() const { return _window.releases; }
    bool windowKeptInFront() const { return _window.keptInFront; }
    bool windowMinimised() const { return _window.minimised; }
    int soundPlays() const { return _sound.plays; }
    int soundVolume() const { return _sound.volume; }

private:
    static QVariantMap describe(const HttpRequestSpec &request);
    void installTransport();
    bool makeCertificates();
    HttpAction dashboardAnswer(const HttpRequest &request);

    VirtualScheduler _scheduler;
    MemoryPersistenceService _persistence;
    MemorySecureStore _secureStore;
    CountingSoundPlayer _sound;
    RecordingWindowControl _window;
    RecordingScreenInhibitor _screenInhibitor;
    std::unique_ptr<ScriptedHttpTransport> _transport;
    // Transports of earlier tests stay alive: requests made with them may still hold transfers.
    std::vector<std::unique_ptr<ScriptedHttpTransport>> _retired;
    bool _networkDown = false;
    QStringList _postedNotices;

    QTemporaryDir _certDir;
    bool _certsMade = false;
    std::vector<std::unique_ptr<HttpServer>> _servers;
    QVariantList _httpsRequests;
    std::unique_ptr<QProcess> _sim;
    QTemporaryDir _simDir;
    QString _simBase;
    QString _simCa;
    QTemporaryDir _scratch;
    std::unique_ptr<MessageLog> _log;
};
