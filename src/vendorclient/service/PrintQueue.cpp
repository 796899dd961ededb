#include "PrintQueue.h"

#include "Logging.h"
#include "Timer.h"
#include "presenter/StatusAreaPresenter.h"
#include "service/EscPosEncoder.h"
#include "settings/VendorSettings.h"

#include <limits>

namespace {

// The port numbers jobs as we do; this one is never a recorded job's.
constexpr qint64 TEST_JOB = std::numeric_limits<qint64>::min();

std::optional<PrinterAddress> printerOfTheSettings()
{
    VendorSettings *settings = VendorSettings::shared();
    if (!settings || settings->printerAddress().isEmpty())
        return std::nullopt;
    return PrinterAddress::parse(settings->printerAddress());
}

QString describe(PrinterPort::Outcome outcome, const QString &detail)
{
    switch (outcome) {
    case PrinterPort::Outcome::Offline:
        return QStringLiteral("offline");
    case PrinterPort::Outcome::PaperOut:
        return QStringLiteral("out of paper");
    default:
        return QStringLiteral("unreachable (%1)").arg(detail);
    }
}

} // namespace

PrintQueue::PrintQueue(
    PrinterPort *port, ActionJournal *journal, StatusAreaPresenter *statusArea, QObject *parent)
    : QObject(parent)
    , _port(port)
    , _journal(journal)
    , _statusArea(statusArea)
    , _now([] { return QDateTime::currentDateTimeUtc(); })
{
    connect(_port, &PrinterPort::finished, this, &PrintQueue::onFinished);
}

void PrintQueue::setClock(std::function<QDateTime()> now)
{
    _now = std::move(now);
}

void PrintQueue::restore()
{
    if (!_journal)
        return;
    const QList<PrintJob> left = _journal->printJobs();
    if (left.isEmpty())
        return;
    qCInfo(lcDocket).noquote() << "Resending" << left.size() << "print jobs the printer had not taken";
    _jobs = left + _jobs;
    emit waitingChanged();
    pump();
}

void PrintQueue::enqueue(const QString &orderId, const QByteArray &bytes, int copies)
{
    for (int copy = 0; copy < qBound(1, copies, VendorSettings::PRINTER_MAX_COPIES); ++copy) {
        PrintJob job { 0, orderId, _now(), bytes };
        job.id = _journal ? _journal->recordPrintJob(job) : 0;
        // Unrecorded, the job still prints; only a restart would lose it.
        if (job.id == 0)
            job.id = --_unrecordedIds;
        _jobs.append(job);
    }
    emit waitingChanged();
    if (_printerDown)
        showWaiting();
    pump();
}

void PrintQueue::dropExpired()
{
    const QDateTime now = _now();
    bool dropped = false;
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        if (it->id == _inFlight || it->createdAt.msecsTo(now) <= MAX_JOB_AGE_MS) {
            ++it;
            continue;
        }
        qCWarning(lcDocket).noquote() << "Dropping the print job of order" << it->orderId << "made at"
                                      << it->createdAt.toString(Qt::ISODate) << "- older than 2 hours";
        _statusArea->show(DROPPED_KEY,
            tr("Docket for order %1 not printed: it waited more than 2 hours").arg(it->orderId.right(3)),
            StatusAreaPresenter::Level::Warning, true);
        if (_journal && it->id > 0)
            _journal->removePrintJob(it->id);
        it = _jobs.erase(it);
        dropped = true;
    }
    if (dropped)
        emit waitingChanged();
}

void PrintQueue::pump()
{
    dropExpired();
    if (_jobs.isEmpty()) {
        _printerDown = false;
        _statusArea->remove(KEY);
        return;
    }
    if (_inFlight != 0 || (_retry && _retry->running()))
        return;
    const std::optional<PrinterAddress> address = printerOfTheSettings();
    if (!address) {
        // The printer was taken out of the settings: the jobs wait for one, and age.
        retryLater();
        return;
    }
    _inFlight = _jobs.first().id;
    _port->send(_inFlight, *address, _jobs.first().bytes);
}

void PrintQueue::onFinished(qint64 job, PrinterPort::Outcome outcome, const QString &detail)
{
    if (job == TEST_JOB) {
        if (outcome == PrinterPort::Outcome::Taken)
            endTestPrint(true, tr("The printer took the test page."));
        else
            endTestPrint(
                false, tr("The printer did not take the test page: %1").arg(describe(outcome, detail)));
        return;
    }
    if (job != _inFlight)
        return;
    _inFlight = 0;
    if (outcome == PrinterPort::Outcome::Taken) {
        const auto it
            = std::find_if(_jobs.begin(), _jobs.end(), [job](const PrintJob &j) { return j.id == job; });
        if (it != _jobs.end()) {
            if (_journal && job > 0)
                _journal->removePrintJob(job);
            _jobs.erase(it);
            emit waitingChanged();
        }
        if (_printerDown && !_jobs.isEmpty())
            showWaiting();
        pump();
        return;
    }
    if (!_printerDown)
        qCWarning(lcDocket).noquote() << "Receipt printer" << describe(outcome, detail) << "-" << _jobs.size()
                                      << "dockets wait; retrying every 10 s";
    _printerDown = true;
    showWaiting();
    retryLater();
}

void PrintQueue::showWaiting()
{
    _statusArea->show(KEY, tr("Printer offline: %n dockets waiting", nullptr, int(_jobs.size())),
        StatusAreaPresenter::Level::Warning);
}

void PrintQueue::retryLater()
{
    if (!_retry) {
        _retry = Scheduler::instance()->createTimer(RETRY_INTERVAL_MS, 1, this);
        connect(_retry, &Timer::timer, this, &PrintQueue::pump);
    }
    _retry->reset();
    _retry->start();
}

void PrintQueue::testPrint()
{
    if (_testTimer)
        return;
    const std::optional<PrinterAddress> address = printerOfTheSettings();
    VendorSettings *settings = VendorSettings::shared();
    if (!address || !settings) {
        emit testPrintFinished(false, tr("No printer is set."));
        return;
    }
    const int width = VendorSettings::printerCharacters(settings->printerPaperWidth());
    using Item = DocketLayout::DocketItem;
    DocketLayout::Docket page { QString(), width,
        { { Item::Line, tr("Test print"), Item::OrderNumber }, { Item::Hr, QString() },
            { Item::Line, tr("Corvella vendor client") }, { Item::Line, QStringLiteral("äöüß éèàç €") },
            { Item::Line, QString(width, u'=') } } };
    _testTimer = Scheduler::instance()->createTimer(TEST_PRINT_LIMIT_MS, 1, this);
    connect(_testTimer, &Timer::timer, this,
        [this] { endTestPrint(false, tr("The printer did not take the test page within 5 seconds.")); });
    _testTimer->start();
    emit testPrintingChanged();
    _port->send(TEST_JOB, *address,
        EscPosEncoder::encode(page, { settings->printerCodePage(), settings->printerCut() }));
}

void PrintQueue::endTestPrint(bool taken, const QString &message)
{
    // A late answer after the limit has nothing left to end.
    if (!_testTimer)
        return;
    _testTimer->stop();
    _testTimer->deleteLater();
    _testTimer = nullptr;
    emit testPrintingChanged();
    emit testPrintFinished(taken, message);
}
