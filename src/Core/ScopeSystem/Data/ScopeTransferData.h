#pragma once

// What a scene opening hands to the next scene scope's Initialize. Empty base of the records
// the scenes read (downcast with std::dynamic_pointer_cast); a scene may also get none.
class ScopeTransferData {
public:
    virtual ~ScopeTransferData() = default;
};
