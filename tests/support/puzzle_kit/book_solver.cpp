/*
 * Reads the books standing in a scene and works out one swap at a time that brings them nearer to
 * sorted. SeeBooks takes the snapshot, and NextBookSwap groups it into shelves and picks a pair.
 * No state is kept between calls, so the caller makes the swap in the game, reads the scene again
 * and asks again until it gets nullopt.
 */
#include "tests/support/puzzle_kit/book_solver.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene.h"

namespace puzzle_kit {

namespace {

// The shelves from the top, each from the left.
std::vector<std::vector<SeenBook>> Shelves(const std::vector<SeenBook>& books) {
    // A shelf is a distinct y, compared exactly, so books of one shelf must share the very same y.
    // The smallest y is the top shelf.
    std::vector<float> tops;
    for (const SeenBook& book : books)
        if (std::find(tops.begin(), tops.end(), book.y) == tops.end()) tops.push_back(book.y);
    std::sort(tops.begin(), tops.end());
    std::vector<std::vector<SeenBook>> shelves(tops.size());
    for (const SeenBook& book : books)
        shelves[size_t(std::find(tops.begin(), tops.end(), book.y) - tops.begin())].push_back(book);
    for (auto& shelf : shelves)
        std::sort(shelf.begin(), shelf.end(),
                  [](const SeenBook& a, const SeenBook& b) { return a.x < b.x; });
    return shelves;
}

int Rank(const SeenBook& book, const WidthOrders& orders) {
    const auto& order = orders[size_t(book.colour)];
    const int at = int(std::find(order.begin(), order.end(), book.width) - order.begin());
    // The odd colour of a shelf ranks after all four widths of the even one. With narrow first,
    // red (5) of width 3 ranks 1 * 4 + 2 = 6.
    return book.colour % 2 * 4 + at;
}

}  // namespace

WidthOrders NarrowFirst() {
    WidthOrders orders;
    orders.fill({1, 2, 3, 4});
    return orders;
}

std::vector<SeenBook> SeeBooks(CScene* scene) {
    std::vector<SeenBook> books;
    if (!scene) return books;
    for (int colour = 0; colour < 8; ++colour)
        for (int width = 1; width <= 4; ++width) {
            const std::string name = std::string(kBookColours[colour]) + "_" +
                                     std::to_string(width) + ".png";
            if (CGameObject* book = scene->FindObject(name.c_str(), 0, 0))
                books.push_back({colour, width, book->m_position.x, book->m_position.y});
        }
    return books;
}

std::optional<std::array<SeenBook, 2>> NextBookSwap(const std::vector<SeenBook>& books,
                                                     const WidthOrders& orders) {
    const auto shelves = Shelves(books);
    // A book on another colour's shelf changes places with a book as wide as it on its own
    // shelf that does not belong there either.
    for (size_t s = 0; s < shelves.size(); ++s)
        for (const SeenBook& book : shelves[s]) {
            const size_t home = size_t(book.colour / 2);
            // Red (5) belongs on shelf 5 / 2 = 2. A shelf exists here only if some book stands on
            // it, hence the bound.
            if (home == s || home >= shelves.size()) continue;
            // The swap brings one book home and takes none away from its home, so this stage comes
            // to an end.
            for (const SeenBook& other : shelves[home])
                if (other.width == book.width && size_t(other.colour / 2) != home)
                    return std::array<SeenBook, 2>{book, other};
        }
    // Reached once no swap between shelves is left. Swapping neighbours in the wrong order removes
    // one inversion each time, as in a bubble sort.
    for (const auto& shelf : shelves)
        for (size_t i = 0; i + 1 < shelf.size(); ++i)
            if (Rank(shelf[i], orders) > Rank(shelf[i + 1], orders))
                return std::array<SeenBook, 2>{shelf[i], shelf[i + 1]};
    return std::nullopt;
}

}  // namespace puzzle_kit
