; Layout shader, vertex program: places one layout quad and passes its texture coordinates and colour on.
; Inputs (the 40-byte layout vertex): position (float3), texture coordinates of layers 0-2 (float2 each),
; colour (4 bytes R, G, B, A in memory order, declared UBYTE4N).
vs_2_0
; @const mL2W float4 c0 3
; @const mW2P float4x4 c3
dcl_position v0
dcl_texcoord0 v1
dcl_texcoord1 v2
dcl_texcoord2 v3
dcl_color v4
def c7, 1, 0, 0, 0
; world position: the three stored columns of the local-to-world matrix
mov r0.xyz, v0
mov r0.w, c7.x
dp4 r1.x, r0, c0
dp4 r1.y, r0, c1
dp4 r1.z, r0, c2
mov r1.w, c7.x
; clip position: world position x view-projection (one column per register)
dp4 oPos.x, r1, c3
dp4 oPos.y, r1, c4
dp4 oPos.z, r1, c5
dp4 oPos.w, r1, c6
mov oT0.xy, v1
mov oT1.xy, v2
mov oT2.xy, v3
mov oD0, v4
