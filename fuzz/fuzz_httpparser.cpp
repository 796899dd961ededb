// The simulator's HTTP request parser. The input is split in two at a point taken from its
// first byte, so requests that arrive in several reads are covered, and every request the
// parser yields is drained as the server would.
#include "FuzzSupport.h"
#include "HttpMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    if (size == 0)
        return 0;
    const size_t split = size > 1 ? data[0] % size : 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    HttpRequestParser parser;
    HttpRequest request;
    const auto drain = [&] {
        for (int i = 0; i < 1000; ++i) {
            const HttpRequestParser::State state = parser.next(request);
            if (state != HttpRequestParser::State::Ready)
                return state;
            (void)request.wantsClose();
            (void)request.queryItems().queryItems();
        }
        return HttpRequestParser::State::NeedMore;
    };
    parser.feed(bytes.left(qsizetype(split)));
    if (drain() == HttpRequestParser::State::Error)
        return 0;
    parser.feed(bytes.mid(qsizetype(split)));
    drain();
    return 0;
}
