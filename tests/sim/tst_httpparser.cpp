// The simulator's HTTP request parser: framing by Content-Length, requests split across
// reads or sharing one, and the refusals that end a connection.

#include "HttpMessage.h"

#include <QTest>

// parse() runs once per row of parse_data(); the other two tests stand alone, one for the parts of
// a single parsed request and one for a serialized response.
class TestHttpParser : public QObject
{
    Q_OBJECT

private slots:
    // A row's bodies line up with its targets by index, so a request without a body still
    // contributes an empty string.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("chunk"); // bytes per feed; 0: all at once
        QTest::addColumn<QStringList>("targets"); // of the requests parsed, in order
        QTest::addColumn<QStringList>("bodies");
        QTest::addColumn<int>("errorStatus"); // 0: no error after them

        // The declared length of 10 is exactly the size of {"eta":10}.
        const QByteArray put
            = "PUT /1.0/orders/accept/7 HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n{\"eta\":10}";
        const QByteArray get = "GET /1.0/orders/menu?utcts=2024-01-01T00:00:00Z HTTP/1.1\r\nHost: x\r\n\r\n";
        QTest::newRow("one with a body")
            << put << 0 << QStringList { "/1.0/orders/accept/7" } << QStringList { "{\"eta\":10}" } << 0;
        // Feeding single bytes puts a split at every possible place, inside a CRLF pair and inside
        // the body included.
        QTest::newRow("byte by byte")
            << put << 1 << QStringList { "/1.0/orders/accept/7" } << QStringList { "{\"eta\":10}" } << 0;
        // The parser has to stop after the 10 body bytes and keep the rest of the same read for
        // the next call of next().
        QTest::newRow("two in one read")
            << put + get << 0
            << QStringList { "/1.0/orders/accept/7", "/1.0/orders/menu?utcts=2024-01-01T00:00:00Z" }
            << QStringList { "{\"eta\":10}", "" } << 0;
        // Only 7 of the 10 body bytes arrive, which is neither a request nor an error.
        QTest::newRow("body not complete yet")
            << put.chopped(3) << 0 << QStringList {} << QStringList {} << 0;
        QTest::newRow("bad request line")
            << QByteArray("HELLO\r\n\r\n") << 0 << QStringList {} << QStringList {} << 400;
        QTest::newRow("header without colon")
            << QByteArray("GET / HTTP/1.1\r\nbogus\r\n\r\n") << 0 << QStringList {} << QStringList {} << 400;
        QTest::newRow("negative length") << QByteArray("PUT / HTTP/1.1\r\nContent-Length: -4\r\n\r\n") << 0
                                         << QStringList {} << QStringList {} << 400;
        QTest::newRow("chunked upload") << QByteArray("PUT / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                        << 0 << QStringList {} << QStringList {} << 501;
        // The header line never ends, so the refusal has to come from its size and not from
        // reaching a blank line.
        QTest::newRow("endless header") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(70000, 'a') << 0
                                        << QStringList {} << QStringList {} << 431;
        // The valid request is 69 bytes long, so the tenth feed of 7 bytes carries its last 6 and
        // the first byte of the bad one. The good request must still be delivered before the
        // error.
        QTest::newRow("good then bad") << get + "NOT HTTP\r\n\r\n"
                                       << 7 << QStringList { "/1.0/orders/menu?utcts=2024-01-01T00:00:00Z" }
                                       << QStringList { "" } << 400;
    }
    void parse()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, chunk);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, bodies);
        QFETCH(int, errorStatus);
        HttpRequestParser parser;
        QStringList gotTargets, gotBodies;
        int gotError = 0;
        const int step = chunk > 0 ? chunk : int(raw.size());
        // Feeding stops at the first error, since an error ends the connection.
        for (int pos = 0; pos < raw.size() && !gotError; pos += step) {
            parser.feed(raw.mid(pos, step));
            HttpRequest req;
            // One feed can complete several requests, so next() is called until it reports
            // something other than Ready. Without this loop the second request of a shared read
            // would be missed.
            for (;;) {
                const auto state = parser.next(req);
                if (state == HttpRequestParser::State::Ready) {
                    gotTargets.append(QString::fromUtf8(req.target));
                    gotBodies.append(QString::fromUtf8(req.body));
                    continue;
                }
                if (state == HttpRequestParser::State::Error)
                    gotError = parser.errorStatus();
                break;
            }
        }
        QCOMPARE(gotTargets, targets);
        QCOMPARE(gotBodies, bodies);
        QCOMPARE(gotError, errorStatus);
    }

    void requestParts()
    {
        HttpRequestParser parser;
        // The header name is sent in lower case and looked up capitalised below, so the lookup
        // must ignore case. In the path, %C3%A9 is the UTF-8 form of one letter and must come out
        // decoded.
        parser.feed("GET /vendor-dashboard/caf%C3%A9?a=1&b=%20 HTTP/1.1\r\nauthorization: Basic "
                    "eA==\r\nConnection: close\r\n\r\n");
        HttpRequest req;
        QCOMPARE(parser.next(req), HttpRequestParser::State::Ready);
        QCOMPARE(req.path, QString::fromUtf8("/vendor-dashboard/caf\u00e9"));
        QCOMPARE(req.query, "a=1&b=%20"); // raw, as sent
        QCOMPARE(req.header("Authorization"), "Basic eA==");
        QVERIFY(req.wantsClose());
    }

    void responseFraming()
    {
        // An empty body makes the correct length 0, and the response then ends right at the blank
        // line after the headers.
        HttpResponse r = HttpResponse::text(200, "");
        r.setHeader("Content-Length", "99"); // a stale length must never reach the wire
        const QByteArray wire = r.serialize(true);
        QVERIFY(wire.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(wire.contains("\r\nContent-Length: 0\r\n"));
        QVERIFY(!wire.contains("99"));
        QVERIFY(wire.endsWith("\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestHttpParser)
#include "tst_httpparser.moc"
