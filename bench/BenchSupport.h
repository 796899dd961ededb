#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

// Runs the benchmarks named on the command line inside a Qt application, with the client's
// log silenced so it cannot drown the table, and requests addressed to a host nothing
// answers. Returns main's exit code.
int runServiceBenchmarks(int argc, char **argv);

// An orders answer as the service sends it at the end of a busy day: `count` open orders
// of about 0.6 KB each, a quarter of them still pending, the rest accepted.
QByteArray ordersAnswer(int count);

// Times the client and its floor side by side, alternating, so both see the same machine
// state; the ratio of the medians is what the table reports.
class SideBySide
{
public:
    template <class F> void timeClient(F &&work) { _client.push_back(time(work)); }
    template <class F> void timeFloor(F &&work) { _floor.push_back(time(work)); }
    template <class F> void timeBare(F &&work) { _bare.push_back(time(work)); }

    double clientMs() const { return median(_client); }
    double floorMs() const { return median(_floor); }
    double bareMs() const { return median(_bare); }

private:
    template <class F> static double time(F &&work)
    {
        QElapsedTimer t;
        t.start();
        work();
        return double(t.nsecsElapsed()) / 1e6;
    }
    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
    std::vector<double> _client, _floor, _bare;
};
