#include "engine/FieldList.h"

#include <stdexcept>

namespace engine {

std::string_view TFieldList::At(std::size_t index) const {
    if (index >= ends_.size()) {
        throw std::out_of_range("the line has " + std::to_string(ends_.size()) + " fields, field " +
                                std::to_string(index + 1) + " was asked for");
    }
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

} // namespace engine
