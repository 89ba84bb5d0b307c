#include "engine/VxSortedIndex.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace engine {

void VxSortedIndexes(const std::vector<std::string>& list, std::span<int> index) {
    if (index.size() < list.size()) {
        throw std::out_of_range("VxSortedIndexes:Index Array is too short");
    }
    const auto used = index.first(list.size());
    std::iota(used.begin(), used.end(), 0);
    // std::string compares its bytes as unsigned values, shorter first on a common start.
    std::stable_sort(used.begin(), used.end(), [&list](int a, int b) {
        return list[static_cast<std::size_t>(a)] < list[static_cast<std::size_t>(b)];
    });
}

} // namespace engine
