/*
 * Gives checked access to a line's fields; the error names the field count and the 1-based field
 * asked for.
 */
#include "engine/FieldList.h"

#include <stdexcept>

namespace engine {

std::string_view TFieldList::At(std::size_t index) const {
    if (index >= spans_.size()) {
        throw std::out_of_range("the line has " + std::to_string(spans_.size()) +
                                " fields, field " + std::to_string(index + 1) + " was asked for");
    }
    return (*this)[index];
}

} // namespace engine
