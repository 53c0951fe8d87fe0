/*
 * Moves travel-type revenue letters between a grid and the ";"-separated text that stores them. In
 * the grid, column 0 is the type, column 1 its letter, and row 0 the headers. FillTravelTypeGrid
 * writes the headers, lets the caller fill the rows, then takes the letters from the stored map or
 * from each row's category in column 2. BuildTravelTypeMap and TravelTypeLettersFromGrid read the
 * letters back.
 */
#include "app/TravelTypeGrid.h"

#include "export/RevenueTypes.h"
#include <cstdlib>

#include "platform/Error.h"
#include "util/NumberText.h"

namespace iex {

void ApplyTravelTypeMap(TStringGrid& grid, std::string& travelTypeMap) {
  // One pass along the text: a long map takes as long as it is, no longer.
  std::size_t from = 0;
  // Item n goes to row n: "A;;H" gives A, empty, H in rows 1 to 3. A trailing ";" ends the loop,
  // since from then equals the size.
  for (int row = 1; from < travelTypeMap.size(); ++row) {
    const auto semicolon = travelTypeMap.find(';', from);
    const std::size_t end = semicolon == std::string::npos ? travelTypeMap.size() : semicolon;
    grid.SetCell(1, row, travelTypeMap.substr(from, end - from));
    from = end + 1;
  }
  travelTypeMap.clear();
}

void SetDefaultTravelTypeLetters(TStringGrid& grid) {
  for (int row = 1; row <= kTravelTypeRows; ++row) {
    const std::string category = grid.Cell(2, row);
    const int n = category.empty() ? 0 : std::atoi(category.c_str());
    // Only a plain category from 1 to 10 gets a default: "3" does, but "03" or "3x" read as 3 by
    // atoi and fail the to_string check, so they are left blank.
    grid.SetCell(1, row, (n >= 1 && n <= 10 && std::to_string(n) == category) ? GetDefaultRevenueType(n) : "");
  }
}

void FillTravelTypeGrid(TStringGrid& grid, const std::function<void(TStringGrid&)>& readTypes, std::string& travelTypeMap) {
  grid.SetCell(0, 0, "MOVRA Travel Type");
  grid.SetCell(1, 0, "Revenue Type");
  readTypes(grid);
  if (!travelTypeMap.empty())
    ApplyTravelTypeMap(grid, travelTypeMap);
  else
    SetDefaultTravelTypeLetters(grid);
}

std::string BuildTravelTypeMap(const TStringGrid& grid) {
  std::string map;
  for (int row = 1; row <= kTravelTypeRows; ++row) map += UpperAscii(grid.Cell(1, row)) + ";";
  return map;
}

void TravelTypeLettersFromGrid(const TStringGrid& grid, ExportSettings& settings) {
  for (int row = 1; row <= kTravelTypeRows; ++row) {
    const std::string shown = grid.Cell(0, row);  // "12. Hotel Package"
    const auto dot = shown.find(". ");
    std::optional<int32_t> number;  // none: the row shows no travel type
    if (dot != std::string::npos && dot > 0) {
      try {
        // The text before ". " is the number: "12. Hotel Package" gives 12. Text TextToInt rejects
        // leaves the row without a number.
        number = TextToInt(shown.substr(0, dot));
      } catch (const EMvError&) {
        number.reset();
      }
    }
    settings.TravelTypeLetters[static_cast<std::size_t>(row)] = {number, grid.Cell(1, row)};
  }
}

}  // namespace iex
