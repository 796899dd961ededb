/*
 * Exercises the single application model: how it is created, what its controller brings into being
 * and how it announces an order's details. The model is process-wide, as is the sound player, so
 * init() and cleanup() build and remove them around each test, in an order that keeps what the
 * model relies on alive longer than the model. The tests then reach the model through
 * getInstance().
 */
#include "CountingSoundPlayer.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "event/OrderDetailsReadyEvent.h"
#include "model/AppModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "settings/VendorSettings.h"

#include <QTest>
#include <stdexcept>

// The one application model: a second construction is refused with its message, and the
// controller, the queue and the settings record behind it are made once.
class TestAppModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondConstructionFailsWithItsMessage();
    void controllerAndPresentersAreMadeOnce();
    void publishOrderDetailsRaisesTheEvent();

private:
    std::unique_ptr<TestPlatform> platform;
    CountingSoundPlayer sound;
};

void TestAppModel::init()
{
    // The platform and the player are in place before a test first asks for the model; destroying
    // the instance ensures that the test gets a new one.
    platform = std::make_unique<TestPlatform>();
    SoundPlayer::setInstance(&sound);
    AppModel::destroyInstance();
}

void TestAppModel::cleanup()
{
    // Reverse order of init(): the model goes first, while the player and the platform still
    // exist.
    AppModel::destroyInstance();
    SoundPlayer::setInstance(nullptr);
    platform.reset();
}

void TestAppModel::secondConstructionFailsWithItsMessage()
{
    AppModel *first = AppModel::getInstance();
    QVERIFY(first);
    QCOMPARE(AppModel::getInstance(), first);
    try {
        AppModel second;
        QFAIL("a second AppModel was made");
    } catch (const std::logic_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString("Please call AppModel.getInstance() instead of new."));
    }
    // The refused construction leaves the one instance in place.
    QCOMPARE(AppModel::getInstance(), first);
}

void TestAppModel::controllerAndPresentersAreMadeOnce()
{
    AppModel *model = AppModel::getInstance();
    // No settings record exists before the controller is asked for, so the one found below was
    // made by that call.
    QVERIFY(!platform->persistence.getProperty(VendorSettings::VENDOR_SETTINGS_OBJ_NAME));
    TabletAppController *controller = model->appController();
    QVERIFY(controller);
    QCOMPARE(model->appController(), controller);
    // Making the controller made the record, the queue and the report model.
    QVERIFY(VendorSettings::shared());
    QCOMPARE(model->vendorSettings(), VendorSettings::shared());
    QVERIFY(model->ordersListPresenter());
    QVERIFY(model->productSummaryPresenter());
    OrdersListPresenter *queue = model->ordersListPresenter();
    model->appController();
    QCOMPARE(model->ordersListPresenter(), queue);
}

void TestAppModel::publishOrderDetailsRaisesTheEvent()
{
    AppModel *model = AppModel::getInstance();
    OrderPresenter presenter(std::make_shared<OrderModel>());
    QObject renderer;
    QList<std::pair<OrderPresenter *, QObject *>> seen;
    // The listener runs inside publishOrderDetails(), which is why it can check that the model
    // already holds the presenter.
    model->addEventListener(OrderDetailsReadyEvent::ORDER_DETAILS_READY, [&](const Event &e) {
        const auto *ready = e.as<OrderDetailsReadyEvent>();
        QVERIFY(ready);
        seen.append({ ready->orderPresenter, ready->renderer });
        // Listeners find the order already published.
        QCOMPARE(model->orderPreviewPresenter(), ready->orderPresenter);
    });
    model->publishOrderDetails(&presenter, &renderer);
    // Without a renderer the event carries a null pointer, as the expected list shows.
    model->publishOrderDetails(&presenter);
    const QList<std::pair<OrderPresenter *, QObject *>> expected { { &presenter, &renderer },
        { &presenter, nullptr } };
    QCOMPARE(seen, expected);
}

QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
