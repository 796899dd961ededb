#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>

// The background colour pairs by which an order shows how urgently it needs an answer, with
// the gradient positions and opacities the order views paint them with, and the text
// colours drawn over them. One shared object, filled once and never changed.
//
// Every text colour reaches WCAG 2 AA against the backgrounds it is drawn on, both stops of
// a pair included: 4.5:1, or 3:1 for the large texts (bold from 18.66 px, any from 24 px).
// The backgrounds are the orders' signal and stay; the text adapts to them.
//
// A second direct construction throws std::logic_error with the message
// "Please call StateColorModel.getInstance() instead of new.": there is no caller to report
// it to but the code that broke the rule, and it is a programming error, never a run-time
// condition.
class StateColorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList defaultBg READ defaultBgList CONSTANT)
    Q_PROPERTY(QVariantList alertBg READ alertBgList CONSTANT)
    Q_PROPERTY(QVariantList urgentBg READ urgentBgList CONSTANT)
    Q_PROPERTY(QVariantList topupBg READ topupBgList CONSTANT)
    Q_PROPERTY(QList<int> defaultRatio READ defaultRatio CONSTANT)
    Q_PROPERTY(QList<qreal> defaultAlphas READ defaultAlphas CONSTANT)
    Q_PROPERTY(QColor alertFill READ alertFill CONSTANT)
    Q_PROPERTY(QColor urgentFill READ urgentFill CONSTANT)
    Q_PROPERTY(QColor rejectedBox READ rejectedBox CONSTANT)
    Q_PROPERTY(QColor rejectedTimeoutBox READ rejectedTimeoutBox CONSTANT)
    Q_PROPERTY(QColor defaultText READ defaultText CONSTANT)
    Q_PROPERTY(QColor alertText READ alertText CONSTANT)
    Q_PROPERTY(QColor urgentText READ urgentText CONSTANT)
    Q_PROPERTY(QColor newOrderText READ newOrderText CONSTANT)
    Q_PROPERTY(QColor oldOrderText READ oldOrderText CONSTANT)
    Q_PROPERTY(QColor acceptedText READ acceptedText CONSTANT)
    Q_PROPERTY(QColor rejectedText READ rejectedText CONSTANT)
    Q_PROPERTY(QColor rejectedTimeoutText READ rejectedTimeoutText CONSTANT)
    Q_PROPERTY(QColor promiseSoonText READ promiseSoonText CONSTANT)
    Q_PROPERTY(QColor promiseLateText READ promiseLateText CONSTANT)
public:
    static inline const QString SECOND_INSTANCE_ERROR
        = QStringLiteral("Please call StateColorModel.getInstance() instead of new.");

    static StateColorModel *getInstance();

    // Becomes the shared object when none exists yet; throws when one does.
    explicit StateColorModel(QObject *parent = nullptr);
    ~StateColorModel() override;

    // Top and bottom colour, opaque 24-bit RGB.
    const QList<QColor> &defaultBg() const { return _defaultBg; }
    const QList<QColor> &alertBg() const { return _alertBg; }
    const QList<QColor> &urgentBg() const { return _urgentBg; }
    const QList<QColor> &topupBg() const { return _topupBg; }
    // Gradient positions from 0 (top) to 255 (bottom), and opacities (1 = opaque).
    const QList<int> &defaultRatio() const { return _defaultRatio; }
    const QList<qreal> &defaultAlphas() const { return _defaultAlphas; }

    // The flat amber and red of an order entry and of the details view, which paint one
    // colour where the tile paints the gradient: the amber is the gradient's lower stop; the
    // red is two steps of green off the gradient's lower stop (0xF75F76 against 0xF77F76), as
    // the entry and the details view have always shown it.
    QColor alertFill() const { return _alertBg.last(); }
    QColor urgentFill() const { return _urgentFill; }
    // The box around the status words of a rejected order, and of one rejected for want of
    // an answer.
    QColor rejectedBox() const { return _rejectedBox; }
    QColor rejectedTimeoutBox() const { return _rejectedTimeoutBox; }

    // Text of the order entries and the details view: on white, on the top-up grey and on
    // the list's own background (white, or the light red of a lost connection).
    QColor defaultText() const { return _defaultText; }
    // Entry and details text on amber (`alertBg`) and on red (`urgentBg`): dark, since white
    // on either is unreadable at arm's length.
    QColor alertText() const { return _alertText; }
    QColor urgentText() const { return _urgentText; }
    // Tile text while the order is new, over any of the four pairs, and once it is not.
    QColor newOrderText() const { return _newOrderText; }
    QColor oldOrderText() const { return _oldOrderText; }
    // Status words: accepted and ready (a darker shade of the status green), rejected, and
    // rejected for want of an answer.
    QColor acceptedText() const { return _acceptedText; }
    QColor rejectedText() const { return _rejectedText; }
    QColor rejectedTimeoutText() const { return _rejectedTimeoutText; }
    // An accepted order's promised time, on the list's own background: two minutes or less
    // left (a dark amber), and past it (red).
    QColor promiseSoonText() const { return _promiseSoonText; }
    QColor promiseLateText() const { return _promiseLateText; }

    static QVariantList toVariantList(const QList<QColor> &colors);

private:
    QVariantList defaultBgList() const { return toVariantList(_defaultBg); }
    QVariantList alertBgList() const { return toVariantList(_alertBg); }
    QVariantList urgentBgList() const { return toVariantList(_urgentBg); }
    QVariantList topupBgList() const { return toVariantList(_topupBg); }

    const QList<QColor> _defaultBg { QColor(0xFFFFFF), QColor(0xFFFFFF) };
    const QList<QColor> _alertBg { QColor(0xF3B325), QColor(0xF3C33F) };
    const QList<QColor> _urgentBg { QColor(0xF75F56), QColor(0xF77F76) };
    const QList<QColor> _topupBg { QColor(0xDDDDDD), QColor(0xDDDDDD) };
    const QList<int> _defaultRatio { 0, 255 };
    const QList<qreal> _defaultAlphas { 1.0, 1.0 };
    const QColor _urgentFill { 0xF75F76 };
    const QColor _rejectedBox { 0xC26161 };
    const QColor _rejectedTimeoutBox { 0xB354A2 };
    const QColor _defaultText { 0x263238 };
    const QColor _alertText { 0x202020 };
    const QColor _urgentText { 0x202020 };
    const QColor _newOrderText { 0x202020 };
    const QColor _oldOrderText { 0x5E5E5E };
    const QColor _acceptedText { 0x18732F };
    const QColor _rejectedText { 0xA84444 };
    const QColor _rejectedTimeoutText { 0x9A3F8A };
    const QColor _promiseSoonText { 0x8A5300 };
    const QColor _promiseLateText { 0xB3261E };
};
