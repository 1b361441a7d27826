#pragma once
// Small shader files used by the tests and as the fuzz target's seeds.
#include "tools/lib/ShaderFileWriter.h"

namespace kvtools {

// Every kind of table: 2 records of selector B, 3 of D, 2 variations, 2 passes, two sampler tables,
// 2 vertex and 3 pixel programs (marker bytes) and a declaration; the name at an offset.
ShaderFileSpec FullShaderSample();
// No selectors, one pass that uses program 0 of each kind, the name in the header.
ShaderFileSpec MinimalShaderSample();
// Records in all six selectors (two each) and one pass per selection.
ShaderFileSpec SelectorShaderSample();

}  // namespace kvtools
