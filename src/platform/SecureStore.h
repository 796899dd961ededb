#pragma once

#include <QString>
#include <functional>
#include <vector>

// The platform's encrypted store for secrets. Every operation is asynchronous and ends in
// exactly one call of its callback; nothing here ever falls back to storing in the clear.
class SecureStore
{
public:
    enum class Result {
        Ok,
        NotFound, // read: no secret under that key
        Unavailable, // no secure store can be reached (no backend, no service, no answer)
        Failed, // the store answered with an error
    };
    using ReadCallback = std::function<void(Result, const QString &value)>;
    using WriteCallback = std::function<void(Result)>;

    virtual ~SecureStore() = default;
    virtual void read(const QString &key, ReadCallback done) = 0;
    virtual void write(const QString &key, const QString &value, WriteCallback done) = 0;
    virtual void remove(const QString &key, WriteCallback done) = 0;

    static SecureStore *instance();
    // Installs `store` (not owned); nullptr restores the platform's keychain.
    static void setInstance(SecureStore *store);
};

// The platform keychain through QtKeychain (Secret Service on Linux). A job that has not
// answered within the time limit counts as an unavailable store, so a locked keyring that
// waits on an unlock prompt never holds anything up.
class KeychainSecureStore : public SecureStore
{
public:
    static constexpr int JOB_TIME_LIMIT_MS = 15000;
    static inline const QString SERVICE_NAME = QStringLiteral("corvella-vendor");

    void read(const QString &key, ReadCallback done) override;
    void write(const QString &key, const QString &value, WriteCallback done) override;
    void remove(const QString &key, WriteCallback done) override;
};

// A store that keeps every request until it is opened, then hands them, in order, to the
// store behind it (the platform's keychain unless given): start-up reaches the first frame
// before anything talks to the keychain. A callback waits until then, as for a slow store.
class HeldSecureStore : public SecureStore
{
public:
    explicit HeldSecureStore(SecureStore *behind = nullptr)
        : _behind(behind)
    {
    }

    void read(const QString &key, ReadCallback done) override;
    void write(const QString &key, const QString &value, WriteCallback done) override;
    void remove(const QString &key, WriteCallback done) override;

    // Sends what waits; from here on every request goes straight through.
    void open();
    bool isOpen() const { return _open; }

private:
    SecureStore *behind();

    SecureStore *_behind;
    bool _open = false;
    std::vector<std::function<void()>> _waiting;
};
