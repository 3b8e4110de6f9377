#pragma once

// What can be handed to a queued Show. Popups downcast it to their own record; a record of
// another kind counts as none.
class IQueueableOpenData {
public:
    virtual ~IQueueableOpenData() = default;
};
