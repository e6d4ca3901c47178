#include "core/common/Recno.h"

#include "core/common/Clock.h"

#include <chrono>
#include <mutex>
#include <random>

namespace dv {

namespace {

std::mt19937_64 &generator()
{
    // Seeded from the clock, as the keys' design expects; the system's entropy
    // source is mixed in so that two workstations started in the same instant
    // still draw different numbers.
    static std::mt19937_64 gen = [] {
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        std::random_device device;
        std::seed_seq seed{std::uint64_t(ticks), std::uint64_t(ticks) >> 32, std::uint64_t(device()),
                           std::uint64_t(device())};
        return std::mt19937_64(seed);
    }();
    return gen;
}

std::mutex g_generatorMutex;

} // namespace

QString recnoTimePart(const QDateTime &moment)
{
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // "0.5123456" -> "123456": the leading "0", the point and the first decimal go.
    return moment.date().toString(QStringLiteral("yyMMdd")) + QString::asprintf("%0.7f", fraction).mid(3);
}

int recnoRandomNumber()
{
    std::lock_guard lock(g_generatorMutex);
    std::uniform_int_distribution<int> draw(0, 99998);
    return draw(generator());
}

QString makeRecno()
{
    QString key = recnoTimePart(Clock::now());
    for (int i = 0; i < 4; ++i)
        key += QString::number(recnoRandomNumber());
    return key;
}

} // namespace dv
