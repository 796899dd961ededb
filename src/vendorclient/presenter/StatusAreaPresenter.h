#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

// What staff must know while they work, shown in one always-visible area at the top of
// the orders screen: the alert's state, a closed outlet, a docket that could not be
// written, settings that could not be stored, and the like. Each notice has a fixed key,
// so a source replaces its own notice in place instead of piling up lines; rows keep the
// order in which their keys first appeared.
class StatusAreaPresenter : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Level { Info, Warning };
    Q_ENUM(Level)

    // Where pressing a notice takes staff: to the setting that mends what it says.
    enum class Lead { Nowhere, Settings };
    Q_ENUM(Lead)

    enum Role { KeyRole = Qt::UserRole + 1, TextRole, LevelRole, DismissableRole, LeadsToRole };

    explicit StatusAreaPresenter(QObject *parent = nullptr);

    // Shows `text` under `key`, replacing what that key showed before.
    void show(const QString &key, const QString &text, Level level = Level::Info, bool dismissable = false,
        Lead leadsTo = Lead::Nowhere);
    // Takes the notice of `key` away, if there is one (without a "dismissed" signal).
    void remove(const QString &key);
    bool contains(const QString &key) const;
    QString text(const QString &key) const;

    // Staff closed the notice of `key`: it goes, and its source hears of it through
    // dismissed(). Notices that are not dismissable stay.
    Q_INVOKABLE void dismiss(const QString &key);

    int count() const { return int(_notices.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void dismissed(const QString &key);

private:
    struct Notice
    {
        QString key;
        QString text;
        Level level;
        bool dismissable;
        Lead leadsTo;
    };
    int indexOf(const QString &key) const;

    QList<Notice> _notices;
};
