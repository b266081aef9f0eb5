/*
 * Places the warps, signposts and people on the demo maps and turns them into table bytes.
 * `demoEvents` picks a builder by map number; the builders find warps and signposts with `cellOf`,
 * so these follow their block when a map is redrawn, while most people stand on fixed cells. The
 * table functions then join the records in list order. That order matters for warps, since a warp
 * names its target by position in the other map's list.
 */
#include "DemoEvents.h"

namespace demo {

namespace {

constexpr std::uint8_t kMapBank = 0x06;
constexpr std::uint8_t kTextBank = 0x12;
constexpr std::uint8_t kPersonBias = 4;
constexpr std::uint8_t kTriggered = 6;
constexpr std::uint8_t kNotTriggered = 255;
constexpr std::uint8_t kHiddenItem = 7;

// Map numbers, as the warps name them.
enum MapId : std::uint8_t {
    // These values must equal the map numbers in DemoMaps.cpp, because `demoEvents` also switches
    // on them.
    HarborTown = 0,
    Route1 = 1,
    HarborLab = 2,
    HarborHouse = 3,
    Cave1F = 4,
    CaveB1F = 5
};

enum Facing : std::uint8_t { Down = 0, Up = 1, Left = 2, Right = 3 };
enum Movement : std::uint8_t { Stands = 0, Walks = 1 };
enum Picture : std::uint8_t {
    Professor = 3,
    Girl = 5,
    Boy = 6,
    OldMan = 8,
    Fisher = 10,
    Hiker = 12,
    Ball = 40
};

// Hide/show flags.
constexpr int kLabBall = 0, kBoyByTheHouses = 1, kCaveBall = 2, kPoolBall = 3, kHiker = 4;

// y goes before x, the reverse of `Cell`. `toWarp` counts from 0 in the target map's list: the lab
// exits name 4, the town's fifth warp, which is the lab door.
WarpBytes warp(Cell at, int toWarp, MapId toMap) {
    return {std::uint8_t(at.y), std::uint8_t(at.x), std::uint8_t(toWarp), kMapBank, toMap};
}

SignpostBytes sign(Cell at, int textBlock, bool hiddenItem = false) {
    return {std::uint8_t(at.y), std::uint8_t(at.x), hiddenItem ? kHiddenItem : std::uint8_t(0),
            std::uint8_t(textBlock), kTextBank};
}

struct PersonTraits {
    Picture picture;
    Facing facing = Down;
    Movement movement = Stands;
    int textBlock = 0;
    int hideShow = -1; // no hide/show flag
};

// Flag 0 is a real flag, the ball in the lab, so -1 stands for none and the test is >= 0. A person
// with a flag ends in the flag number and 6, one without in 255 and 255. The coordinates stay
// plain until `peopleTableBytes`.
PersonBytes person(Cell at, const PersonTraits& t) {
    const bool triggered = t.hideShow >= 0;
    const std::uint8_t function = t.picture == Ball ? 1 : 0;
    return {t.picture,
            std::uint8_t(at.y),
            std::uint8_t(at.x),
            t.facing,
            t.movement,
            0,
            0,
            function,
            0,
            std::uint8_t(t.textBlock),
            kTextBank,
            triggered ? std::uint8_t(t.hideShow) : kNotTriggered,
            triggered ? kTriggered : kNotTriggered};
}

DemoEvents townEvents(const DemoMapLayout& m) {
    DemoEvents e;
    // Every house door leads into the one house interior of the demo.
    e.warps = {warp(cellOf(m, 'd', 0, 0, 1), 0, HarborHouse), warp(cellOf(m, 'd', 1, 0, 1), 1, HarborHouse),
               warp(cellOf(m, 'd', 2, 0, 1), 0, HarborHouse), warp(cellOf(m, 'd', 3, 0, 1), 1, HarborHouse),
               warp(cellOf(m, 'E', 0, 0, 1), 0, HarborLab)};
    e.signposts = {sign(cellOf(m, 'S', 0, 0, 1), 1), sign(cellOf(m, 'S', 1, 0, 1), 2),
                   sign(cellOf(m, '*', 3, 1, 0), 3, true)};
    e.people = {
        person({14, 17}, {Girl, Left, Walks, 3}), person(cellOf(m, '|', 1, 1, 1), {Fisher, Down, Stands, 4}),
        person({9, 9}, {Boy, Right, Walks, 5, kBoyByTheHouses}), person({24, 19}, {OldMan, Up, Stands, 6})};
    return e;
}

DemoEvents labEvents(const DemoMapLayout& m) {
    DemoEvents e;
    // One 'x' block gives two exit cells side by side, and both lead to the same town door.
    e.warps = {warp(cellOf(m, 'x', 0, 0, 1), 4, HarborTown), warp(cellOf(m, 'x', 0, 1, 1), 4, HarborTown)};
    e.signposts = {sign(cellOf(m, 'M', 0, 0, 1), 1)};
    e.people = {person({4, 3}, {Professor, Down, Stands, 2}), person({7, 2}, {Girl, Left, Walks, 3}),
                person(cellOf(m, 't', 0, 1, 1), {Ball, Down, Stands, 4, kLabBall})};
    return e;
}

DemoEvents houseEvents(const DemoMapLayout& m) {
    DemoEvents e;
    // The exits name town doors 0 and 1, although doors 2 and 3 lead into the house as well.
    e.warps = {warp(cellOf(m, 'X', 0, 0, 1), 0, HarborTown), warp(cellOf(m, 'X', 0, 1, 1), 1, HarborTown)};
    e.signposts = {sign(cellOf(m, 'B', 0, 0, 1), 1)};
    e.people = {person({5, 4}, {Girl, Down, Stands, 2})};
    return e;
}

DemoEvents routeEvents(const DemoMapLayout& m) {
    DemoEvents e;
    e.warps = {warp(cellOf(m, 'O', 0, 0, 1), 0, Cave1F), warp(cellOf(m, 'O', 0, 1, 1), 1, Cave1F)};
    // The 20 counts from 0: the 21st ';' is at block 3, 13, so the hidden item lies at cell 7, 27.
    // Another ';' above it would move the item.
    e.signposts = {sign(cellOf(m, 'S', 0, 0, 1), 1), sign(cellOf(m, ';', 20, 1, 1), 2, true)};
    e.people = {person({11, 27}, {Boy, Left, Walks, 3}), person({13, 43}, {Girl, Up, Walks, 4})};
    return e;
}

DemoEvents caveFirstEvents(const DemoMapLayout& m) {
    DemoEvents e;
    // The hole must stay at position 2, since the ladder in `caveSecondEvents` leads back to that
    // number.
    e.warps = {warp(cellOf(m, 'x', 0, 0, 1), 0, Route1), warp(cellOf(m, 'x', 0, 1, 1), 1, Route1),
               warp(cellOf(m, 'H', 0, 0, 0), 0, CaveB1F)};
    e.signposts = {sign(cellOf(m, 'k', 0, 0, 1), 1, true)};
    e.people = {person({8, 22}, {Hiker, Right, Walks, 2, kHiker}),
                person({24, 4}, {Ball, Down, Stands, 3, kCaveBall})};
    return e;
}

DemoEvents caveSecondEvents(const DemoMapLayout& m) {
    DemoEvents e;
    e.warps = {warp(cellOf(m, 'U', 0, 0, 0), 2, Cave1F)};
    e.signposts = {sign(cellOf(m, 'k', 0, 0, 1), 1, true)};
    e.people = {person({18, 8}, {Ball, Down, Stands, 2, kPoolBall})};
    return e;
}

// Writes the records end to end, with no count and no end mark, so the number of records has to be
// kept elsewhere.
template <std::size_t N> QByteArray tableBytes(const std::vector<std::array<std::uint8_t, N>>& records) {
    QByteArray bytes;
    for (const auto& record : records)
        for (std::uint8_t b : record)
            bytes.append(char(b));
    return bytes;
}

} // namespace

DemoEvents demoEvents(const DemoMapLayout& map) {
    switch (map.mapId) {
    case HarborTown:
        return townEvents(map);
    case HarborLab:
        return labEvents(map);
    case HarborHouse:
        return houseEvents(map);
    case Route1:
        return routeEvents(map);
    case Cave1F:
        return caveFirstEvents(map);
    case CaveB1F:
        return caveSecondEvents(map);
    default:
        return {};
    }
}

QByteArray warpTableBytes(const DemoEvents& events) {
    return tableBytes(events.warps);
}
QByteArray signpostTableBytes(const DemoEvents& events) {
    return tableBytes(events.signposts);
}

QByteArray peopleTableBytes(const DemoEvents& events) {
    // Works on a copy so that `events` keeps plain cells. Bytes 1 and 2 are y and x: the girl at
    // cell 14, 17 is stored as 21, 18.
    std::vector<PersonBytes> biased = events.people;
    for (PersonBytes& p : biased) {
        p[1] = std::uint8_t(p[1] + kPersonBias);
        p[2] = std::uint8_t(p[2] + kPersonBias);
    }
    return tableBytes(biased);
}

std::vector<std::pair<int, QString>> demoHideShowNames() {
    return {{kLabBall, "ball in the lab"},
            {kBoyByTheHouses, "boy by the houses"},
            {kCaveBall, "ball in North Cave 1F"},
            {kPoolBall, "ball by the underground pool"},
            {kHiker, "hiker in North Cave"}};
}

} // namespace demo
