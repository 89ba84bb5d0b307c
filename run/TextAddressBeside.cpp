/*
 * Parses the address, clears its object id and field, and retypes it as text.
 */
#include "run/TextAddressBeside.h"

Ddb_address::TDDBAddress TextAddressBeside(std::string_view documentAddress) {
    Ddb_address::TDDBAddress address;
    address.Import_FromParameters(documentAddress);
    address.ObjectId = -1;
    address.ObjectField = 0;
    address.Kind = "Text";
    return address;
}
