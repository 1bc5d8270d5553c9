/*
 * Resolves operation names to functions and converts the single authored argument to the type a
 * bound method takes. A value that has no conversion reads as zero, false or an empty string.
 */
#include "engine/core/operations.hpp"

namespace engine {

const OperationTable& OperationTable::Empty() {
    static const OperationTable t;
    return t;
}

// The nearest table wins, so a class's entry hides its parent's entry of the same name.
OperationTable::Fn OperationTable::Find(std::string_view name) const {
    for (const OperationTable* t = this; t; t = t->parent_)
        for (auto& e : t->entries_)
            if (e.name == name) return e.fn;
    return nullptr;
}

int OperationArg::AsInt() const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return 0;
}
float OperationArg::AsFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return 0.f;
}
// Floats go through AsInt, so 0.5 truncates to 0 and reads as false.
bool OperationArg::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    return AsInt() != 0;
}
std::string OperationArg::AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

}  // namespace engine
