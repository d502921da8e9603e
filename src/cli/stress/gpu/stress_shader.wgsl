@group(0) @binding(0) var<storage, read_write> data: array<f32>;
@group(0) @binding(1) var<uniform> params: vec4<f32>;

fn hash(p: vec2<f32>) -> f32 {
    var q = fract(p * vec2<f32>(443.8975, 397.2973));
    q = q + dot(q, q.yx + 19.19);
    return fract(q.x * q.y);
}

fn heavy_compute(seed: f32, t: f32) -> f32 {
    var acc = seed;
    for (var i = 0u; i < 64u; i = i + 1u) {
        let fi = f32(i);
        let h = hash(vec2<f32>(acc + fi, t + fi * 0.1));
        let a = sin(acc * 1.7 + h * 6.283) * cos(fi * 0.1 + t);
        let b = cos(acc * 2.3 - h * 3.141) * sin(fi * 0.13 - t * 0.7);
        let c = sin(a * b + h) * cos(a - b);
        let d = fma(a, b, c) * fma(c, h, a);
        acc = fract(acc + d * 0.01 + a * b * 0.001);
        acc = fma(acc, 1.0001, sin(acc * 12.9898 + fi) * 0.0001);
        acc = fma(acc, 0.9999, cos(acc * 78.233 + t) * 0.0001);
    }
    return acc;
}

@compute @workgroup_size(256)
fn main(@builtin(global_invocation_id) gid: vec3<u32>) {
    let idx = gid.x;
    if (idx >= arrayLength(&data)) {
        return;
    }
    let t = params.x;
    let iter = params.y;
    let seed = data[idx] + f32(idx) * 0.0001 + iter * 0.001;
    var result = heavy_compute(seed, t);
    result = result + heavy_compute(result + t * 0.3, t * 1.3) * 0.5;
    result = result + heavy_compute(result * 0.7 + iter, t * 0.7) * 0.25;
    data[idx] = fract(result);
}
