#pragma once

// The common face of the framework's arrays: element access by index, the data, and the element count.
template <class T>
class CArrayBase {
public:
    virtual ~CArrayBase() = default;
    virtual T& GetAt(int index) = 0;
    virtual const T& GetAt(int index) const = 0;
    virtual T* GetData() = 0;
    virtual void SetSize(int count) = 0;
    virtual int GetSize() const = 0;
    virtual int GetCapacity() const = 0;

protected:
    // An array with no element still has to hand out a reference for an index it refuses; it gets this
    // spare element, never a read through a null pointer.
    static T& SpareElement() {
        static T spare{};
        return spare;
    }
};
