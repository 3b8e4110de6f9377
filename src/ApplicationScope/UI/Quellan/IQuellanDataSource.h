#pragma once

class ICell;

// What a recycling list shows: how many items, and binding a pooled cell view to one of them.
class IQuellanDataSource {
public:
    virtual ~IQuellanDataSource() = default;
    virtual int GetItemCount() = 0;
    virtual void SetCell(ICell& cell, int index) = 0;
};
