/*
 * Keeps keyed notices as a flat list model and tells its views which row changed. Sources come in
 * through show() and remove(), staff through dismiss(), and each finds its row by key with
 * indexOf(). A new key is appended while a known one is overwritten in its row, so a row number
 * holds only until an earlier notice is removed. Views read the rows back through data(), under
 * the names given by roleNames().
 */
#include "StatusAreaPresenter.h"

StatusAreaPresenter::StatusAreaPresenter(QObject *parent)
    : QAbstractListModel(parent)
{
}

int StatusAreaPresenter::indexOf(const QString &key) const
{
    for (int i = 0; i < _notices.size(); ++i) {
        if (_notices[i].key == key)
            return i;
    }
    return -1;
}

void StatusAreaPresenter::show(
    const QString &key, const QString &text, Level level, bool dismissable, Lead leadsTo)
{
    const int row = indexOf(key);
    if (row < 0) {
        // Both bounds are inclusive: with 3 notices present the new one is row 3, so first and
        // last are both 3.
        beginInsertRows({}, int(_notices.size()), int(_notices.size()));
        _notices.append({ key, text, level, dismissable, leadsTo });
        endInsertRows();
        emit countChanged();
        return;
    }
    Notice &notice = _notices[row];
    // A source may repeat itself: an identical notice emits nothing, so no view redraws.
    if (notice.text == text && notice.level == level && notice.dismissable == dismissable
        && notice.leadsTo == leadsTo)
        return;
    notice = { key, text, level, dismissable, leadsTo };
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { TextRole, LevelRole, DismissableRole, LeadsToRole });
}

void StatusAreaPresenter::remove(const QString &key)
{
    const int row = indexOf(key);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    _notices.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

bool StatusAreaPresenter::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

QString StatusAreaPresenter::text(const QString &key) const
{
    const int row = indexOf(key);
    // An unknown key and an empty text look alike here; contains() tells them apart.
    return row < 0 ? QString() : _notices[row].text;
}

void StatusAreaPresenter::dismiss(const QString &key)
{
    const int row = indexOf(key);
    if (row < 0 || !_notices[row].dismissable)
        return;
    // Removed before the signal, so a source that shows the key again from its handler keeps the
    // new notice.
    remove(key);
    emit dismissed(key);
}

int StatusAreaPresenter::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_notices.size());
}

QVariant StatusAreaPresenter::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Notice &notice = _notices[index.row()];
    switch (role) {
    case KeyRole:
        return notice.key;
    case TextRole:
    case Qt::DisplayRole:
        return notice.text;
    case LevelRole:
        return notice.level == Level::Warning ? QStringLiteral("warning") : QStringLiteral("info");
    case DismissableRole:
        return notice.dismissable;
    case LeadsToRole:
        return notice.leadsTo == Lead::Settings ? QStringLiteral("settings") : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> StatusAreaPresenter::roleNames() const
{
    return { { KeyRole, "key" }, { TextRole, "text" }, { LevelRole, "level" },
        { DismissableRole, "dismissable" }, { LeadsToRole, "leadsTo" } };
}
