#pragma once
// Sorts the books puzzle's shelves the way a player does, from what the scene shows: each
// book's colour and width by its picture's name ("red_3.png"), its shelf and order by where it
// stands. First every book goes to its colour's shelf by swaps with books as wide as it, then
// each shelf is sorted by swaps of neighbours.

#include <array>
#include <optional>
#include <vector>

class CScene;

namespace puzzle_kit {

inline constexpr const char* kBookColours[8] = {"black",  "blue", "brown", "green",
                                                "purple", "red",  "white", "yellow"};

struct SeenBook {
    int colour = 0;  // index into kBookColours
    int width = 1;   // 1 to 4, 25 pixels each
    float x = 0.0f;
    float y = 0.0f;

    float CentreX() const { return x + float(width * 25) / 2.0f; }
    float CentreY() const { return y + 50.0f; }
};

// For each colour, the order its four widths end up in on its half shelf.
using WidthOrders = std::array<std::array<int, 4>, 8>;
WidthOrders NarrowFirst();

// The books of the scene whose pictures are named "<colour>_<width>.png".
std::vector<SeenBook> SeeBooks(CScene* scene);
// The two books to click next: colour c goes to the c / 2-th shelf from the top, the even
// colour of a shelf on its first half. None when the shelves are sorted.
std::optional<std::array<SeenBook, 2>> NextBookSwap(const std::vector<SeenBook>& books,
                                                     const WidthOrders& orders);

}  // namespace puzzle_kit
