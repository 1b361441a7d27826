/*
 * Lets a test run code written against the plume constant interfaces and compare its uploads as
 * text. The lookup side is fixed at construction, while the upload side turns each setter call
 * into one line such as vs.SetFloat(3,0.5), built by Log from the stage, the handle or start
 * register and the values as floats. Take empties that log between steps but leaves the register
 * maps as they are.
 */
#pragma once
// A constant table and an upload target for the shader tests: the table answers names from a list, the
// target logs every call and keeps the float registers it was sent.
#include "engine/shader/IShaderConstantTarget.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace shader_fakes {

struct FakeConstant {
    std::string name;
    uint32_t handle;
    uint16_t registerWord;
    uint16_t elements;
};

class FakeConstantTable final : public plume::IShaderConstantLookup {
public:
    explicit FakeConstantTable(std::vector<FakeConstant> constants) : m_constants(std::move(constants)) {}
    // The scan stops at the first match, so the earlier of two entries with the same name wins. A
    // miss leaves the three outputs untouched; the caller must test the result before reading
    // them.
    bool FindConstant(const char* name, uint32_t* handle, uint16_t* registerWord, uint16_t* elements) override {
        for (const auto& c : m_constants)
            if (c.name == name) {
                *handle = c.handle;
                *registerWord = c.registerWord;
                *elements = c.elements;
                return true;
            }
        return false;
    }

private:
    std::vector<FakeConstant> m_constants;
};

class RecordingTarget final : public plume::IShaderConstantTarget {
public:
    std::vector<std::string> calls;
    // A register that was never uploaded has no entry, and a later upload replaces the earlier
    // four floats.
    std::map<uint32_t, std::vector<float>> vertexF, pixelF;  // register -> 4 floats

    void SetBool(bool pixel, uint32_t handle, bool value) override { Log(pixel, "SetBool", handle, {float(value)}); }
    void SetBoolArray(bool pixel, uint32_t handle, const int32_t* v, uint32_t count) override {
        Log(pixel, "SetBoolArray", handle, Ints(v, count));
    }
    // The size is in bytes and the payload is read as floats whatever the caller stored; the
    // division rounds down, so 18 bytes log 4 values.
    void SetValue(bool pixel, uint32_t handle, const void* data, uint32_t bytes) override {
        Log(pixel, "SetValue", handle, Floats(static_cast<const float*>(data), bytes / 4));
    }
    void SetFloat(bool pixel, uint32_t handle, float value) override { Log(pixel, "SetFloat", handle, {value}); }
    void SetFloatArray(bool pixel, uint32_t handle, const float* v, uint32_t count) override {
        Log(pixel, "SetFloatArray", handle, Floats(v, count));
    }
    void SetInt(bool pixel, uint32_t handle, int32_t value) override { Log(pixel, "SetInt", handle, {float(value)}); }
    void SetIntArray(bool pixel, uint32_t handle, const int32_t* v, uint32_t count) override {
        Log(pixel, "SetIntArray", handle, Ints(v, count));
    }
    void SetMatrix(bool pixel, uint32_t handle, const float* m) override { Log(pixel, "SetMatrix", handle, Floats(m, 16)); }
    void SetMatrixArray(bool pixel, uint32_t handle, const float* m, uint32_t count) override {
        Log(pixel, "SetMatrixArray", handle, Floats(m, 16 * count));
    }
    void SetVector(bool pixel, uint32_t handle, const float* v) override { Log(pixel, "SetVector", handle, Floats(v, 4)); }
    void SetVectorArray(bool pixel, uint32_t handle, const float* v, uint32_t count) override {
        Log(pixel, "SetVectorArray", handle, Floats(v, 4 * count));
    }
    // Here count is in registers of four floats: start 5 with count 2 fills registers 5 and 6 from
    // floats 0-3 and 4-7.
    void SetConstantF(bool pixel, uint32_t start, const float* data, uint32_t count) override {
        Log(pixel, "F", start, Floats(data, 4 * count));
        auto& file = pixel ? pixelF : vertexF;
        for (uint32_t r = 0; r < count; ++r)
            file[start + r] = std::vector<float>(data + 4 * r, data + 4 * r + 4);
    }
    void SetConstantI(bool pixel, uint32_t start, const int32_t* data, uint32_t count) override {
        Log(pixel, "I", start, Ints(data, 4 * count));
    }
    // Takes one integer per register, unlike SetConstantI, which reads four.
    void SetConstantB(bool pixel, uint32_t start, const int32_t* data, uint32_t count) override {
        Log(pixel, "B", start, Ints(data, count));
    }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

private:
    static std::vector<float> Floats(const float* v, uint32_t n) { return std::vector<float>(v, v + n); }
    // The log holds floats, so integers beyond 2^24 in magnitude may be rounded.
    static std::vector<float> Ints(const int32_t* v, uint32_t n) {
        std::vector<float> out;
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(static_cast<float>(v[i]));
        return out;
    }
    // Expected strings must follow %g, which keeps six significant digits: 1234567 is logged as
    // 1.23457e+06. Each value brings its own leading comma, so a call without values ends up as
    // vs.F(0).
    void Log(bool pixel, const char* what, uint32_t at, const std::vector<float>& values) {
        std::string line = std::string(pixel ? "ps." : "vs.") + what + "(" + std::to_string(at);
        for (float v : values) {
            char text[32];
            std::snprintf(text, sizeof(text), ",%g", static_cast<double>(v));
            line += text;
        }
        calls.push_back(line + ")");
    }
};

}  // namespace shader_fakes
