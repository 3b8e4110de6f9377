#pragma once

// The mark of a recycling list's cell view component; the list's data source casts it to its
// own cell class.
class ICell {
public:
    virtual ~ICell() = default;
};
