/*
 * Writes a synthetic world as text, one record per line, taking its random values from a single
 * seeded generator. The countries come first: cells are grown outwards on the grid and numbered,
 * and the same numbers then tie each influence to its country and to its block of generals. One
 * neighbour rule serves both the growth and the printed neighbour lists, so the two cannot
 * disagree. Values are drawn as the text is streamed, so adding, removing or moving one draw
 * shifts the sequence for all that follows and changes the world a seed gives.
 */
#include "tools/lib/FullSizeWorld.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kvtools {

namespace {

constexpr int kFullGridColumns = 8;
constexpr int kFullGridRows = 9;
constexpr int kFullCountries = 41;
constexpr int kFullInfluences = 41;
constexpr int kFullGenerals = 999;
constexpr int kFullItems = 100;
constexpr int kStartYear = 189;

// Draws from the seed with the engine's exact recurrence and plain modulo, so that the same seed writes the
// same world with any standard library.
class CWorldDraw {
public:
    explicit CWorldDraw(uint32_t seed) : m_engine(seed) {}
    // Both ends are included: Between(0, 1) takes the remainder by 2 and gives 0 or 1. high must
    // not be below low, because high = low - 1 would make the divisor zero.
    int Between(int low, int high) { return low + static_cast<int>(m_engine() % static_cast<uint32_t>(high - low + 1)); }

private:
    std::mt19937 m_engine;
};

constexpr const char* kFirstSyllables[] = {"Al", "Bran", "Cor", "Dun", "El", "Fal", "Gar", "Hal", "Ir", "Jor",
                                           "Kel", "Lor", "Mar", "Nor", "Os", "Pel", "Quen", "Ros", "Sar", "Tor"};
constexpr const char* kSecondSyllables[] = {"ric", "wen", "dor", "mar", "vin", "ath", "ek", "lin", "oth", "ust",
                                            "ard", "ia", "gil", "es", "and", "ond", "el", "ar", "ys", "um"};

std::string Upper(std::string text) {
    // std::toupper is defined only for values an unsigned char can hold (and EOF), so each char is
    // cast before the call.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A cell's neighbour in grid slot `slot` (left, below, right, upper left, above, upper right; odd columns lie
// half a cell lower); false off the grid.
bool GridNeighbour(int column, int row, int slot, int& outColumn, int& outRow) {
    // The step depends on the parity of the starting column: slot 0 from (4, 4) is (3, 4), but
    // slot 0 from (3, 4) is (2, 5). The output cell is written even when the result is false, so
    // callers test the result before they use it.
    const bool odd = column % 2 == 1;
    static constexpr int kEven[6][2] = {{-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    static constexpr int kOdd[6][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {1, 0}};
    outColumn = column + (odd ? kOdd : kEven)[slot][0];
    outRow = row + (odd ? kOdd : kEven)[slot][1];
    return outColumn >= 0 && outColumn < kFullGridColumns && outRow >= 0 && outRow < kFullGridRows;
}

// The slot of `to` as seen from `from`, -1 when they do not touch.
int SlotTowards(int fromColumn, int fromRow, int toColumn, int toRow) {
    // Tries the six slots through GridNeighbour, so it follows the same parity rule: from (3, 4)
    // to (4, 4) it returns 5, while the way back is slot 0.
    for (int slot = 0; slot < 6; ++slot) {
        int c = 0;
        int r = 0;
        if (GridNeighbour(fromColumn, fromRow, slot, c, r) && c == toColumn && r == toRow)
            return slot;
    }
    return -1;
}

}  // namespace

std::string WriteFullSizeWorld(uint32_t seed) {
    CWorldDraw draw(seed);
    std::ostringstream out;
    out << "# A full-size world written by make_full_size_world from seed " << seed << ".\n";
    out << "scenario year=" << kStartYear << " month=0 end=0 itemrule=3 important=- toggle=1 music=0,1,2,3,4,5,6\n";
    out << "name Full-Size World " << seed << "\n";
    out << "story Forty-one lords, nine hundred and ninety-nine generals and a hundred treasures.\n\n";

    // The countries: a connected stretch of 41 grid cells grown from the middle of the grid, numbered in the
    // order they were reached.
    std::vector<std::array<int, 2>> cells{{kFullGridColumns / 2, kFullGridRows / 2}};
    std::vector<std::array<int, 2>> frontier;
    const auto taken = [&](int c, int r) {
        return std::find(cells.begin(), cells.end(), std::array<int, 2>{c, r}) != cells.end();
    };
    // The frontier is rebuilt for each new cell. It cannot be empty here: the grid has 72
    // connected cells and at most 40 are taken when a draw is made, so the upper bound given to
    // Between is never -1.
    while (static_cast<int>(cells.size()) < kFullCountries) {
        frontier.clear();
        for (const auto& cell : cells)
            for (int slot = 0; slot < 6; ++slot) {
                int c = 0;
                int r = 0;
                // A free cell that touches several taken ones is listed once; with duplicates it
                // would be drawn more often than its neighbours. The list order also matters,
                // since the draw is an index into it.
                if (GridNeighbour(cell[0], cell[1], slot, c, r) && !taken(c, r) &&
                    std::find(frontier.begin(), frontier.end(), std::array<int, 2>{c, r}) == frontier.end())
                    frontier.push_back({c, r});
            }
        cells.push_back(frontier[static_cast<size_t>(draw.Between(0, static_cast<int>(frontier.size()) - 1))]);
    }

    // Influence i rules country i from general 20 * i (its ruler); general 20 * i + 1 is its strategist.
    const auto ruler = [](int influence) { return influence * kFullSizeServingPerInfluence; };
    for (int n = 0; n < kFullCountries; ++n) {
        std::string neighbours;
        for (int slot = 0; slot < 6; ++slot) {
            int c = 0;
            int r = 0;
            int other = -1;
            // A slot stays at -1, printed as "-", both when it lies off the grid and when no
            // country grew there. Every country thus prints six entries in slot order.
            if (GridNeighbour(cells[n][0], cells[n][1], slot, c, r))
                for (int m = 0; m < kFullCountries; ++m)
                    if (cells[m][0] == c && cells[m][1] == r && SlotTowards(c, r, cells[n][0], cells[n][1]) >= 0)
                        other = m;
            neighbours += (slot == 0 ? "" : ",") + (other < 0 ? std::string("-") : std::to_string(other));
        }
        // 7 and 20 share no factor, so within each run of twenty the second syllable never
        // repeats. From 20 on a letter keeps names apart: country 0 is Alric, country 20 is Alwenb
        // and country 40 ends in c.
        const std::string name = std::string(kFirstSyllables[n % 20]) + kSecondSyllables[(n * 7 + n / 20) % 20] +
                                 (n >= 20 ? std::string(1, static_cast<char>('a' + n / 20)) : std::string());
        // The operands of << are evaluated from left to right since C++17, so the draws happen in
        // the order in which the fields are printed.
        out << "country " << n << " " << name << " cell=" << cells[n][0] << "," << cells[n][1]
            << " neighbours=" << neighbours << " river=" << draw.Between(0, 1) << " gold=" << draw.Between(1000, 4000)
            << " rice=" << draw.Between(40000, 100000) << " people=" << draw.Between(5000, 20000)
            << " land=" << draw.Between(30, 85) << " loyalty=" << draw.Between(40, 85)
            << " flood=" << draw.Between(30, 80) << " horses=" << draw.Between(5, 45)
            << " price=" << draw.Between(25, 33) << " bgm=" << 7 + n % 20 << " battlebgm=" << 27 + n % 8
            << " colour=" << n % 48 << " owner=" << n << " governor=" << ruler(n) << "\n";
    }
    out << "\n";
    for (int n = 0; n < kFullInfluences; ++n)
        out << "influence " << n << " colour=" << n % 48 << " ruler=" << ruler(n) << " strategist=" << ruler(n) + 1
            << (n % 5 == 0 ? " strong=1" : "") << (n % 7 == 0 ? " rich=1" : "") << "\n";
    out << "\n";

    // The generals: twenty serving each influence, then the free, the hidden and those yet to appear. Each
    // even-numbered general heads a family with the one after him; the last joins the family before him.
    const int serving = kFullInfluences * kFullSizeServingPerInfluence;
    for (int n = 0; n < kFullGenerals; ++n) {
        const std::string name = std::string(kFirstSyllables[n % 20]) + kSecondSyllables[(n / 20) % 20] + std::to_string(n);
        // General 7 joins family 6. General 998 would be alone in family 998, so he goes to 996,
        // which then has three members.
        const int family = n == kFullGenerals - 1 ? n - 2 : n - n % 2;
        out << "general " << n << " " << name << " reading=" << Upper(name) << " face=" << n + 1;
        const bool isRuler = n < serving && n % kFullSizeServingPerInfluence == 0;
        // Serving generals are 0 to 819, free ones 820 to 899 and hidden ones 900 to 959, which
        // leaves 960 to 998 pending.
        const bool pending = n >= serving + kFullSizeFreeGenerals + kFullSizeHiddenGenerals;
        const int born = pending ? draw.Between(kStartYear - 16, kStartYear) : draw.Between(kStartYear - 50, kStartYear - 16);
        out << " born=" << born << " life=" << draw.Between(60, 90) << " stats=";
        for (int s = 0; s < 6; ++s)
            out << (s == 0 ? "" : ",") << draw.Between(isRuler ? 60 : 30, isRuler ? 95 : 85);
        out << " compat=" << draw.Between(1, 100) << " family=" << family << " category=" << (isRuler ? 0 : n < serving ? 1 : 2);
        if (n < serving) {
            const int influence = n / kFullSizeServingPerInfluence;
            // Drawn once into a variable because the number is printed twice, as soldiers and as
            // armed. Officers get 2000 to 5000 in steps of 100.
            const int soldiers = isRuler ? 8000 : draw.Between(20, 50) * 100;
            out << " status=serving country=" << influence << " influence=" << influence << " soldiers=" << soldiers
                << " armed=" << soldiers << " loyalty=" << (isRuler ? 100 : draw.Between(75, 100))
                << " training=" << draw.Between(40, 80);
        } else if (n < serving + kFullSizeFreeGenerals) {
            out << " status=free country=" << draw.Between(0, kFullCountries - 1);
        } else if (!pending) {
            out << " status=hidden country=" << draw.Between(0, kFullCountries - 1);
        } else {
            out << " status=pending country=" << draw.Between(0, kFullCountries - 1)
                << " appear=" << draw.Between(kStartYear + 1, kStartYear + 20);
        }
        out << "\n";
    }
    out << "\n";

    for (int n = 0; n < kFullItems; ++n) {
        // The syllables repeat after twenty items, so the number keeps names unique: Relicric0 and
        // Relicric20.
        const std::string name = std::string("Relic") + kSecondSyllables[n % 20] + std::to_string(n);
        out << "item " << n << " " << name << " reading=" << Upper(name) << " type=" << n % 6
            << " effect=" << draw.Between(2, 10) << " picture=" << n % 10 << "\n";
    }
    // These three numbers are the ones the general lines refer to in category=.
    out << "\ncategory 0 Rulers\ncategory 1 Officers\ncategory 2 Free\n";
    return out.str();
}

}  // namespace kvtools
