#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>

// The background colour pairs by which an order shows how urgently it needs an answer, with
// the gradient positions and opacities the order views paint them with. One shared object,
// filled once and never changed.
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
};
