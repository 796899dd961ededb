#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class OrderPresenter;
Q_MOC_INCLUDE("presenter/OrderPresenter.h")

// One choice staff are asked to make about one order: the preparation time to accept it with
// ("AcceptWithTime") or the reason to reject it with ("RejectWithReason"). It is bound to the
// order it was asked for, never to whatever row or view asked, so a list that moves under it
// or a details view that is replaced cannot turn the answer towards another order. It is open
// while that order waits for staff; when the order stops being new (answered elsewhere,
// expired) or leaves the queue it closes by itself, and a choice made after that sends nothing.
class OrderChoicePresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OrderPresenter *order READ order WRITE setOrder NOTIFY orderChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
public:
    static inline const QString ACCEPT_WITH_TIME = QStringLiteral("AcceptWithTime");
    static inline const QString REJECT_WITH_REASON = QStringLiteral("RejectWithReason");

    using QObject::QObject;

    OrderPresenter *order() const { return _order; }
    // Binds the choice to its order, once; a later call is ignored.
    void setOrder(OrderPresenter *order);
    QString kind() const { return _kind; }
    void setKind(const QString &kind);
    bool isOpen() const { return _open; }

    // Sends the chosen value (whole minutes for an accept, the reason text for a reject) to the
    // bound order and closes the choice. Returns false, and sends nothing, when the choice is no
    // longer open or `value` does not fit its kind.
    Q_INVOKABLE bool choose(const QVariant &value);
    // Closes the choice without sending anything.
    Q_INVOKABLE void dismiss();

signals:
    void orderChanged();
    void kindChanged();
    void openChanged();

private:
    void close();
    void orderChangedStatus();
    void updateOpen();

    QPointer<OrderPresenter> _order;
    QString _kind;
    bool _closed = false;
    bool _open = false;
};
