/*
 * Finds dockets in a folder, renders them and moves each into a subfolder by outcome. Folder
 * notices, the slow rescan and start() all lead to scan(), which does the work and reports through
 * signals. Connect those signals before calling start(), because its first scan can emit them at
 * once.
 */
#include "DocketWatcher.h"

#include "DocketRenderer.h"

#include <QFile>
#include <QFileInfo>

DocketWatcher::DocketWatcher(const QString &dir, int width, QObject *parent)
    : QObject(parent)
    , m_dir(dir)
    , m_width(width)
{
    // Each notice restarts the 150 ms wait, so notices at 0, 50 and 100 ms lead to one debounced
    // scan at 250 ms.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(150);
    connect(&m_debounce, &QTimer::timeout, this, [this] { scan(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_debounce.start(); });
    // Change notices can be missed (network folders, overflow): a slow rescan backs them up.
    m_rescan.setInterval(1000);
    connect(&m_rescan, &QTimer::timeout, this, [this] { scan(); });
}

bool DocketWatcher::start(QString *error)
{
    if (!m_dir.mkpath(".") || !m_dir.mkpath("printed") || !m_dir.mkpath("rejected")) {
        *error = "cannot create the docket folders in " + m_dir.absolutePath();
        return false;
    }
    m_watcher.addPath(m_dir.absolutePath());
    m_rescan.start();
    scan();
    return true;
}

// Returns the new path, or an empty string if the rename failed. If receipt_5.xml is taken,
// receipt_5-2.xml is tried, then receipt_5-3.xml.
QString DocketWatcher::moveInto(const QString &file, const QString &folder)
{
    const QFileInfo fi(file);
    QString target = QDir(folder).filePath(fi.fileName());
    // The same order accepted twice gives the same name: keep both copies.
    for (int n = 2; QFile::exists(target); ++n)
        target = QDir(folder).filePath(fi.completeBaseName() + '-' + QString::number(n) + ".xml");
    return QFile::rename(file, target) ? target : QString();
}

int DocketWatcher::scan(bool waitForStable)
{
    int handled = 0;
    const QFileInfoList files = m_dir.entryInfoList({ "receipt_*.xml" }, QDir::Files, QDir::Name);
    QHash<QString, QPair<qint64, QDateTime>> seen;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &fi : files) {
        const QPair<qint64, QDateTime> mark { fi.size(), fi.lastModified().toUTC() };
        // A file counts as settled once its last change is over 1000 ms old, or when its size and
        // time match those noted by the previous scan. The second test also releases files whose
        // timestamp lies in the future, which the age test would hold back.
        const bool settled
            = fi.lastModified().toUTC().msecsTo(now) > 1000 || m_lastSeen.value(fi.fileName()) == mark;
        if (waitForStable && !settled) {
            seen.insert(fi.fileName(), mark); // look again at the next scan
            continue;
        }
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue; // vanished or locked: the next scan tries again
        const QByteArray xml = f.readAll();
        f.close();
        QString reason;
        const auto receipt = DocketRenderer::render(xml, m_width, &reason);
        if (receipt) {
            // Moved before it is announced: if the move fails, nothing is printed and a later scan
            // tries again, instead of the same docket being printed on every scan.
            if (moveInto(fi.filePath(), printedDir()).isEmpty())
                continue;
            emit printed(fi.fileName(), *receipt);
        } else {
            const QString where = moveInto(fi.filePath(), rejectedDir());
            emit rejected(
                fi.fileName(), where.isEmpty() ? reason + " (and it could not be moved aside)" : reason);
        }
        ++handled;
    }
    m_lastSeen = seen;
    if (!m_lastSeen.isEmpty())
        m_debounce.start(); // come back soon for the files still settling
    return handled;
}
