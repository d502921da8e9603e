#!/usr/bin/env python3
"""Reference values for the CPU load kernels, computed independently of the C++ code.

Python floats are IEEE doubles and Python's own + - * / round like C's; the transcendental
functions are taken from the C library through ctypes (libm's sin, cos, tan, atan2, exp, log,
pow, hypot, sqrt, trunc, fma), so each step does exactly the operations of the kernel in the same
order. Integers are masked to 64 bits to get the wrap-around. Prints every figure that
kernels_test.cpp checks, as decimal and as the exact hexadecimal double.

Run: python3 tests/stress/kernel_reference.py   (takes a few seconds: one block is 200,000 steps)
"""
import ctypes
import ctypes.util
import math

libm = ctypes.CDLL(ctypes.util.find_library("m"))
for name in ("sin", "cos", "tan", "exp", "log", "sqrt", "trunc", "fabs"):
    getattr(libm, name).restype = ctypes.c_double
    getattr(libm, name).argtypes = [ctypes.c_double]
for name in ("atan2", "pow", "hypot", "copysign"):
    getattr(libm, name).restype = ctypes.c_double
    getattr(libm, name).argtypes = [ctypes.c_double, ctypes.c_double]
libm.fma.restype = ctypes.c_double
libm.fma.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_double]

M64 = (1 << 64) - 1
TABLE = 1 << 20
BLOCK = 200_000


def entry(j, index):
    return float(j) * 1.0001 + float(index) * 0.001


def khash(n):
    k = (n * 2654435761) & M64
    k ^= k >> 16
    k = (k * 73244475) & M64
    k ^= k >> 16
    k = (k * 73244475) & M64
    k ^= k >> 16
    k = (k * 1540483477) & M64
    k ^= k >> 15
    return k


def positions(k):
    m = 0xFFFFF
    return (k & m, (k >> 10) & m, (k >> 20) & m, ((k >> 10) + (k >> 20)) & m, ((k >> 10) + k) & m)


def step(n):
    x = float(n)
    s = libm.sin(x * 0.0001)
    c = libm.cos(x * 0.00013)
    p = c * s
    a = libm.atan2(p, libm.sqrt(libm.fabs(p) + 0.001))
    b = libm.tan(a * 0.1) * 0.01 + a
    e = libm.exp(libm.sin(b))
    l = libm.log(libm.fabs(b) + 1.0) * e
    r = libm.copysign(1.0, l) * libm.pow(libm.fabs(l), 0.7)
    h = libm.hypot(b, r)
    t = libm.sin(r * 6.283185307179586) * h
    return r, t


def smooth(table, start):
    sums = []
    for o in range(16):
        acc = 0.0
        for w in range(16):
            acc += (w + 0.5) * table[start + 16 * o + w]
        sums.append(0.0001 * acc)
    for o in range(16):
        table[start + o] = sums[o]


def block(table, base):
    acc = 0.0
    for i in range(BLOCK):
        n = base + i
        r, t = step(n)
        k = khash(n)
        pa, pb, pc, pd, pe = positions(k)
        v = table[pb] + t
        table[pa] = v
        table[pc] = table[pc] * 0.999 + v * r
        table[pe] = table[pd] * 0.5 + table[pe]
        if i % 64 == 0:
            smooth(table, k & 0xFF000)
        acc += r + t
    return acc


def show(label, value):
    print(f"{label} = {value!r} ({float(value).hex()})")


def main():
    show("T3[0]", entry(0, 3))
    show("T3[1]", entry(1, 3))
    show("T3[1048575]", entry(1048575, 3))
    for n in (0, 1, 2, 12345, 199_999, 1 << 40):
        print(f"hash({n}) = {khash(n):#x}  positions = {tuple(hex(p) for p in positions(khash(n)))}")
    for n in (1, 12345, 199_999):
        r, t = step(n)
        show(f"r({n})", r)
        show(f"t({n})", t)

    table = [entry(j, 0) for j in range(TABLE)]
    smooth(table, 0x5000)
    for o in (0, 1, 15):
        show(f"smoothed T0[0x5000 + {o}]", table[0x5000 + o])
    show("untouched T0[0x5010]", table[0x5010])

    table = [entry(j, 0) for j in range(TABLE)]
    show("block sum (index 0, first block)", block(table, 0))
    show("table sum after the block (exactly rounded)", math.fsum(table))
    show("T0[0] after the block", table[0])

    m = libm.sin(0.0 * 0.0001) * 0.5 + 1.0
    show("fallback m(0)", m)
    x = libm.fma(1.0001, m, 0.9999)
    show("fallback a[1] after pass 0", x)
    y = libm.cos(0.9999 * 0.0001) * libm.sin(x * 0.0001) + 0.5
    show("fallback b[1] after pass 0", y)
    show("fallback b[0] after pass 0", (y - libm.trunc(y)) + 1.0)
    show("fallback m(12345)", libm.sin(12345 * 0.0001) * 0.5 + 1.0)


if __name__ == "__main__":
    main()
