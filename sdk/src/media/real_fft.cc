/*
 * Transforms 2n real samples through one complex transform of n points, with the even samples as
 * real parts and the odd ones as imaginary parts. The constructor factors n and computes the
 * tables for each stage; transform() then runs the stages in that order, each reading one pair of
 * buffers and writing the other. forward() packs, transforms and separates the two interleaved
 * spectra with join(); inverse() undoes that with split(), and reuses the same forward transform
 * by conjugating before and after it. Both directions work in the object's own buffers, so calls
 * on one object must not run at the same time.
 */
#include "media/real_fft.hh"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace parlovox::media {

namespace {

// Radices in the order the stages run: fours first (a first stage has no twiddles, and its butterflies are the
// cheapest), the odd radices last, where each butterfly's inputs and outputs lie in long contiguous runs.
std::vector<std::size_t> factor(std::size_t n) {
    // The stage loop relies on the product of the returned radices being n. For n = 1 the list is
    // empty, and the transform of one point is the point itself.
    std::size_t twos = 0;
    for (; n > 1 && n % 2 == 0; n /= 2)
        ++twos;
    std::vector<std::size_t> radices;
    // An odd number of twos leaves one that no four can take, and it goes to the front: 80 gives
    // 4, 4, 5, while 160 gives 2, 4, 4, 5.
    if (twos % 2 != 0)
        radices.push_back(2);
    for (std::size_t i = 0; i < twos / 2; ++i)
        radices.push_back(4);
    // Trial division finds primes only: by the time a composite p is tried, its prime factors have
    // been divided out.
    for (std::size_t p = 3; p * p <= n; p += 2)
        for (; n % p == 0; n /= p)
            radices.push_back(p);
    // What is left above 1 is a prime. The 5 of 80 arrives here, since 3 · 3 already exceeds it
    // and the loop above never starts.
    if (n > 1)
        radices.push_back(n);
    return radices;
}

// One Stockham stage of m = n / radix butterflies; butterfly b·span + t reads x[b·span + t + r·m] times w^(r·t)
// and writes y[b·span·radix + t + k·span]. The loops over t run over contiguous samples.
struct Pass {
    // Input and output must be different buffers: a stage writes its results in another order than
    // it reads, so working in place would overwrite samples still to be read.
    const float *xr, *xi;
    float *yr, *yi;
    const float *wr, *wi;
    // span is the product of the radices of the earlier stages, so it divides m, and m / span is
    // the number of blocks.
    std::size_t m, span;
};

// The butterflies of one block, over t: inputs x (re, im) for each r, twiddles w for r ≥ 1, outputs y for each k.
// Every array is a parameter of its own, which tells the compiler none overlaps another, so the loops run as vector
// instructions.
using In = const float *__restrict;
using Out = float *__restrict;

void butterflies2(std::size_t span, In x0r, In x0i, In x1r, In x1i, In w1r, In w1i, Out y0r, Out y0i, Out y1r,
                  Out y1i) {
    for (std::size_t t = 0; t < span; ++t) {
        // Complex product of input 1 and its twiddle; input 0 has the twiddle 1 and is used as it
        // is.
        const float a1r = x1r[t] * w1r[t] - x1i[t] * w1i[t], a1i = x1r[t] * w1i[t] + x1i[t] * w1r[t];
        y0r[t] = x0r[t] + a1r;
        y0i[t] = x0i[t] + a1i;
        y1r[t] = x0r[t] - a1r;
        y1i[t] = x0i[t] - a1i;
    }
}

void butterflies3(std::size_t span, In x0r, In x0i, In x1r, In x1i, In x2r, In x2i, In w1r, In w1i, In w2r, In w2i,
                  Out y0r, Out y0i, Out y1r, Out y1i, Out y2r, Out y2i) {
    // Cosine and sine of 2π/3. The two roots other than 1 are conjugates, c - i·s and c + i·s, so
    // one sum and one difference of the inputs serve both outputs.
    constexpr float c = -0.5f, s = 0.866025403784438647f;
    for (std::size_t t = 0; t < span; ++t) {
        const float a1r = x1r[t] * w1r[t] - x1i[t] * w1i[t], a1i = x1r[t] * w1i[t] + x1i[t] * w1r[t];
        const float a2r = x2r[t] * w2r[t] - x2i[t] * w2i[t], a2i = x2r[t] * w2i[t] + x2i[t] * w2r[t];
        const float tr = a1r + a2r, ti = a1i + a2i;
        const float mr = x0r[t] + c * tr, mi = x0i[t] + c * ti;
        const float dr = s * (a1r - a2r), di = s * (a1i - a2i);
        y0r[t] = x0r[t] + tr;
        y0i[t] = x0i[t] + ti;
        // Output 1 is m - i·d and output 2 is m + i·d; multiplying by -i turns (dr, di) into (di,
        // -dr), hence the crossed parts and signs.
        y1r[t] = mr + di;
        y1i[t] = mi - dr;
        y2r[t] = mr - di;
        y2i[t] = mi + dr;
    }
}

void butterflies4(std::size_t span, In x0r, In x0i, In x1r, In x1i, In x2r, In x2i, In x3r, In x3i, In w1r, In w1i,
                  In w2r, In w2i, In w3r, In w3i, Out y0r, Out y0i, Out y1r, Out y1i, Out y2r, Out y2i, Out y3r,
                  Out y3i) {
    for (std::size_t t = 0; t < span; ++t) {
        const float a0r = x0r[t], a0i = x0i[t];
        const float a1r = x1r[t] * w1r[t] - x1i[t] * w1i[t], a1i = x1r[t] * w1i[t] + x1i[t] * w1r[t];
        const float a2r = x2r[t] * w2r[t] - x2i[t] * w2i[t], a2i = x2r[t] * w2i[t] + x2i[t] * w2r[t];
        const float a3r = x3r[t] * w3r[t] - x3i[t] * w3i[t], a3i = x3r[t] * w3i[t] + x3i[t] * w3r[t];
        // Two layers of radix 2: t0 and t1 combine inputs 0 and 2, t2 and t3 combine inputs 1 and
        // 3. The fourth roots of unity are ±1 and ±i, so after the twiddles no multiplication is
        // left.
        const float t0r = a0r + a2r, t0i = a0i + a2i, t1r = a0r - a2r, t1i = a0i - a2i;
        const float t2r = a1r + a3r, t2i = a1i + a3i, t3r = a1r - a3r, t3i = a1i - a3i;
        y0r[t] = t0r + t2r;
        y0i[t] = t0i + t2i;
        // t1 - i·t3, and t1 + i·t3 for output 3. Exchanging these signs would reverse the
        // direction of the transform.
        y1r[t] = t1r + t3i;
        y1i[t] = t1i - t3r;
        y2r[t] = t0r - t2r;
        y2i[t] = t0i - t2i;
        y3r[t] = t1r - t3i;
        y3i[t] = t1i + t3r;
    }
}

void butterflies5(std::size_t span, In x0r, In x0i, In x1r, In x1i, In x2r, In x2i, In x3r, In x3i, In x4r, In x4i,
                  In w1r, In w1i, In w2r, In w2i, In w3r, In w3i, In w4r, In w4i, Out y0r, Out y0i, Out y1r, Out y1i,
                  Out y2r, Out y2i, Out y3r, Out y3i, Out y4r, Out y4i) {
    // Cosines and sines of 2π/5 and 4π/5; the remaining fifth roots are conjugates of these two.
    constexpr float c1 = 0.309016994374947424f, c2 = -0.809016994374947424f;
    constexpr float s1 = 0.951056516295153572f, s2 = 0.587785252292473129f;
    for (std::size_t t = 0; t < span; ++t) {
        const float a0r = x0r[t], a0i = x0i[t];
        const float a1r = x1r[t] * w1r[t] - x1i[t] * w1i[t], a1i = x1r[t] * w1i[t] + x1i[t] * w1r[t];
        const float a2r = x2r[t] * w2r[t] - x2i[t] * w2i[t], a2i = x2r[t] * w2i[t] + x2i[t] * w2r[t];
        const float a3r = x3r[t] * w3r[t] - x3i[t] * w3i[t], a3i = x3r[t] * w3i[t] + x3i[t] * w3r[t];
        const float a4r = x4r[t] * w4r[t] - x4i[t] * w4i[t], a4i = x4r[t] * w4i[t] + x4i[t] * w4r[t];
        // Inputs 1 and 4, like 2 and 3, meet conjugate roots. Their sums b therefore need only the
        // cosines and their differences d only the sines, which makes m and n shared by outputs 1
        // and 4, and by 2 and 3.
        const float b1r = a1r + a4r, b1i = a1i + a4i, d1r = a1r - a4r, d1i = a1i - a4i;
        const float b2r = a2r + a3r, b2i = a2i + a3i, d2r = a2r - a3r, d2i = a2i - a3i;
        const float m1r = a0r + c1 * b1r + c2 * b2r, m1i = a0i + c1 * b1i + c2 * b2i;
        const float m2r = a0r + c2 * b1r + c1 * b2r, m2i = a0i + c2 * b1i + c1 * b2i;
        const float n1r = s1 * d1r + s2 * d2r, n1i = s1 * d1i + s2 * d2i;
        // The minus comes from sin(8π/5) = -sin(2π/5): for output 2, input 2 turns by twice 4π/5.
        const float n2r = s2 * d1r - s1 * d2r, n2i = s2 * d1i - s1 * d2i;
        y0r[t] = a0r + b1r + b2r;
        y0i[t] = a0i + b1i + b2i;
        // m - i·n and m + i·n
        y1r[t] = m1r + n1i;
        y1i[t] = m1i - n1r;
        y4r[t] = m1r - n1i;
        y4i[t] = m1i + n1r;
        y2r[t] = m2r + n2i;
        y2i[t] = m2i - n2r;
        y3r[t] = m2r - n2i;
        y3i[t] = m2i + n2r;
    }
}

// Runs the butterflies block by block: input r of block b starts at b·span + r·m, output k at b·span·radix + k·span,
// twiddle row r at (r - 1)·span.
template <std::size_t Radix, typename Butterflies> void stage(const Pass &p, Butterflies butterflies) {
    // For 80 points the second stage has radix 4, span 4 and m = 20: 5 blocks, each reading four
    // runs of 4 samples that lie 20 apart and writing 16 samples in a row.
    const std::size_t span = p.span;
    for (std::size_t b = 0; b < p.m / span; ++b) {
        const float *xr[Radix], *xi[Radix], *wr[Radix], *wi[Radix];
        float *yr[Radix], *yi[Radix];
        for (std::size_t r = 0; r < Radix; ++r) {
            xr[r] = p.xr + b * span + r * p.m;
            xi[r] = p.xi + b * span + r * p.m;
            yr[r] = p.yr + b * span * Radix + r * span;
            yi[r] = p.yi + b * span * Radix + r * span;
            // There is no twiddle row for input 0. The null entry is not read: the callbacks pass
            // on rows from 1 upwards.
            wr[r] = r > 0 ? p.wr + (r - 1) * span : nullptr;
            wi[r] = r > 0 ? p.wi + (r - 1) * span : nullptr;
        }
        butterflies(span, xr, xi, wr, wi, yr, yi);
    }
}

void radix2(const Pass &p) {
    stage<2>(p, [](std::size_t span, auto &xr, auto &xi, auto &wr, auto &wi, auto &yr, auto &yi) {
        butterflies2(span, xr[0], xi[0], xr[1], xi[1], wr[1], wi[1], yr[0], yi[0], yr[1], yi[1]);
    });
}

void radix3(const Pass &p) {
    stage<3>(p, [](std::size_t span, auto &xr, auto &xi, auto &wr, auto &wi, auto &yr, auto &yi) {
        butterflies3(span, xr[0], xi[0], xr[1], xi[1], xr[2], xi[2], wr[1], wi[1], wr[2], wi[2], yr[0], yi[0], yr[1],
                     yi[1], yr[2], yi[2]);
    });
}

void radix4(const Pass &p) {
    stage<4>(p, [](std::size_t span, auto &xr, auto &xi, auto &wr, auto &wi, auto &yr, auto &yi) {
        butterflies4(span, xr[0], xi[0], xr[1], xi[1], xr[2], xi[2], xr[3], xi[3], wr[1], wi[1], wr[2], wi[2], wr[3],
                     wi[3], yr[0], yi[0], yr[1], yi[1], yr[2], yi[2], yr[3], yi[3]);
    });
}

void radix5(const Pass &p) {
    stage<5>(p, [](std::size_t span, auto &xr, auto &xi, auto &wr, auto &wi, auto &yr, auto &yi) {
        butterflies5(span, xr[0], xi[0], xr[1], xi[1], xr[2], xi[2], xr[3], xi[3], xr[4], xi[4], wr[1], wi[1], wr[2],
                     wi[2], wr[3], wi[3], wr[4], wi[4], yr[0], yi[0], yr[1], yi[1], yr[2], yi[2], yr[3], yi[3], yr[4],
                     yi[4]);
    });
}

// The first stage: no twiddles, and one butterfly per block, so the loop runs over the blocks instead.
void firstRadix4(const Pass &p) {
    // Holds only for span 1, where t is always 0 and each twiddle is 1. Butterfly b reads b, b +
    // m, b + 2m and b + 3m, and writes the four outputs side by side from 4b, the same layout
    // stage() would give.
    const std::size_t m = p.m;
    const float *__restrict xr = p.xr, *__restrict xi = p.xi;
    float *__restrict yr = p.yr, *__restrict yi = p.yi;
    for (std::size_t b = 0; b < m; ++b) {
        const float t0r = xr[b] + xr[b + 2 * m], t0i = xi[b] + xi[b + 2 * m];
        const float t1r = xr[b] - xr[b + 2 * m], t1i = xi[b] - xi[b + 2 * m];
        const float t2r = xr[b + m] + xr[b + 3 * m], t2i = xi[b + m] + xi[b + 3 * m];
        const float t3r = xr[b + m] - xr[b + 3 * m], t3i = xi[b + m] - xi[b + 3 * m];
        yr[4 * b] = t0r + t2r;
        yi[4 * b] = t0i + t2i;
        yr[4 * b + 1] = t1r + t3i;
        yi[4 * b + 1] = t1i - t3r;
        yr[4 * b + 2] = t0r - t2r;
        yi[4 * b + 2] = t0i - t2i;
        yr[4 * b + 3] = t1r - t3i;
        yi[4 * b + 3] = t1i + t3r;
    }
}

// The plain sum for the primes above 5. Each butterfly takes radix² complex products, 49 for radix
// 7, so a large prime factor makes the transform slow. The scratch vectors are allocated once per
// call, outside the loops.
void radixAny(const Pass &p, std::size_t radix, const float *rootRe, const float *rootIm) {
    const std::size_t span = p.span;
    std::vector<float> ar(radix), ai(radix);
    for (std::size_t b = 0; b < p.m / span; ++b)
        for (std::size_t t = 0; t < span; ++t) {
            // j is the first input and o the first output of this butterfly; the other inputs
            // follow at steps of m, the other outputs at steps of span.
            const std::size_t j = b * span + t, o = b * span * radix + t;
            ar[0] = p.xr[j];
            ai[0] = p.xi[j];
            for (std::size_t r = 1; r < radix; ++r) {
                const float xr = p.xr[j + r * p.m], xi = p.xi[j + r * p.m];
                const float wr = p.wr[(r - 1) * span + t], wi = p.wi[(r - 1) * span + t];
                ar[r] = xr * wr - xi * wi;
                ai[r] = xr * wi + xi * wr;
            }
            // All inputs are gathered in ar and ai before this loop, since each output needs every
            // one of them.
            for (std::size_t k = 0; k < radix; ++k) {
                float sr = 0, si = 0;
                for (std::size_t r = 0; r < radix; ++r) {
                    const float wr = rootRe[r * radix + k], wi = rootIm[r * radix + k];
                    sr += ar[r] * wr - ai[r] * wi;
                    si += ar[r] * wi + ai[r] * wr;
                }
                p.yr[o + k * span] = sr;
                p.yi[o + k * span] = si;
            }
        }
}

void deinterleave(std::size_t n, In samples, Out zr, Out zi) {
    // Reads 2n samples and fills n complex points.
    for (std::size_t k = 0; k < n; ++k) {
        zr[k] = samples[2 * k];
        zi[k] = samples[2 * k + 1];
    }
}

// z was transformed forward after conjugation: conjugating again gives the inverse transform.
void interleave(std::size_t n, In zr, In zi, Out samples) {
    for (std::size_t k = 0; k < n; ++k) {
        samples[2 * k] = zr[k];
        samples[2 * k + 1] = -zi[k];
    }
}

// Bins 1 to n - 1 of the real signal from Z, the transform of its even samples plus i times its odd samples':
// even = (Z[k] + conj(Z[n-k])) / 2, odd = (Z[k] - conj(Z[n-k])) / 2i, X[k] = even + e^(-2πik/2n)·odd.
void join(std::size_t n, In zr, In zi, In wr, In wi, float scale, Out re, Out im) {
    // Starts at 1 because k = 0 would read Z[n], one past the end; forward() fills bins 0 and n
    // itself. For the other k, n - k stays within 1 to n - 1.
    for (std::size_t k = 1; k < n; ++k) {
        const float pr = zr[k], pi = zi[k], qr = zr[n - k], qi = -zi[n - k];
        const float er = pr + qr, ei = pi + qi;
        // Dividing by i turns (dr, di) into (di, -dr). The halves of both formulas are left out
        // here and must come in through scale.
        const float or_ = pi - qi, oi = qr - pr;
        re[k] = (er + or_ * wr[k] - oi * wi[k]) * scale;
        im[k] = (ei + or_ * wi[k] + oi * wr[k]) * scale;
    }
}

// The reverse of join, conjugated for the forward transform: Z[k] = (X[k] + conj(X[n-k])) + i·e^(2πik/2n)·(X[k] -
// conj(X[n-k])), for k in 0..n-1.
void split(std::size_t n, In re, In im, In wr, In wi, Out zr, Out zi) {
    // Reads bins 0 to n, so both inputs need n + 1 entries; k = 0 pairs the first bin with the
    // last.
    for (std::size_t k = 0; k < n; ++k) {
        const float pr = re[k], pi = im[k], qr = re[n - k], qi = -im[n - k];
        const float er = pr + qr, ei = pi + qi;
        const float dr = pr - qr, di = pi - qi;
        // e^(+2πik/2n) is the conjugate of the join twiddle.
        const float or_ = dr * wr[k] + di * wi[k], oi = di * wr[k] - dr * wi[k];
        // i·odd contributes -oi to the real part and or_ to the imaginary part; the outer minus is
        // the conjugation that lets transform() serve as the inverse.
        zr[k] = er - oi;
        zi[k] = -(ei + or_);
    }
}

} // namespace

// The work buffers hold half points each, and all tables are built here, so that forward() and
// inverse() compute no sines or cosines.
RealFft::RealFft(std::size_t half)
    : mHalf(half), mRe(half), mIm(half), mSwapRe(half), mSwapIm(half), mJoinRe(half + 1), mJoinIm(half + 1) {
    std::size_t span = 1;
    // span grows with each stage: for 80 points the radices 4, 4, 5 get spans 1, 4 and 16.
    for (const std::size_t radix : factor(half)) {
        Stage stage{radix, span, std::vector<float>((radix - 1) * span), std::vector<float>((radix - 1) * span),
                    {},    {}};
        for (std::size_t r = 1; r < radix; ++r)
            for (std::size_t t = 0; t < span; ++t) {
                // Each angle is computed afresh in double and rounded once, rather than by
                // repeated multiplication, so errors do not build up along a row.
                const double angle = -2 * std::numbers::pi * double(r * t) / double(span * radix);
                stage.re[(r - 1) * span + t] = static_cast<float>(std::cos(angle));
                stage.im[(r - 1) * span + t] = static_cast<float>(std::sin(angle));
            }
        // Must match the cases in transform(): a radix that falls to its default branch needs
        // these roots.
        if (radix > 5) {
            stage.rootRe.resize(radix * radix);
            stage.rootIm.resize(radix * radix);
            for (std::size_t r = 0; r < radix; ++r)
                for (std::size_t k = 0; k < radix; ++k) {
                    // Whole turns are dropped before the angle is formed, which keeps it below 2π
                    // in size.
                    const double angle = -2 * std::numbers::pi * double(r * k % radix) / double(radix);
                    stage.rootRe[r * radix + k] = static_cast<float>(std::cos(angle));
                    stage.rootIm[r * radix + k] = static_cast<float>(std::sin(angle));
                }
        }
        mStages.push_back(std::move(stage));
        span *= radix;
    }
    for (std::size_t k = 0; k <= half; ++k) {
        const double angle = -std::numbers::pi * double(k) / double(half);
        mJoinRe[k] = static_cast<float>(std::cos(angle));
        mJoinIm[k] = static_cast<float>(std::sin(angle));
    }
}

void RealFft::transform() {
    // Only these local pointers trade places; the member vectors keep their storage, so the
    // callers can go on using mRe and mIm.
    float *xr = mRe.data(), *xi = mIm.data(), *yr = mSwapRe.data(), *yi = mSwapIm.data();
    for (const Stage &stage : mStages) {
        const Pass pass{xr, xi, yr, yi, stage.re.data(), stage.im.data(), mHalf / stage.radix, stage.span};
        switch (stage.radix) {
        case 2:
            radix2(pass);
            break;
        case 3:
            radix3(pass);
            break;
        case 4:
            // Span 1 identifies the first stage. When a 2 comes first, the fours start at span 2
            // and take the general path.
            if (stage.span == 1)
                firstRadix4(pass);
            else
                radix4(pass);
            break;
        case 5:
            radix5(pass);
            break;
        default:
            radixAny(pass, stage.radix, stage.rootRe.data(), stage.rootIm.data());
        }
        // The output of this stage becomes the input of the next, so after the loop xr and xi
        // point at the result.
        std::swap(xr, yr);
        std::swap(xi, yi);
    }
    // An odd number of stages ends in the swap buffers: 80 points take three stages and need the
    // copy, 160 take four and do not.
    if (xr != mRe.data()) {
        std::copy_n(xr, mHalf, mRe.data());
        std::copy_n(xi, mHalf, mIm.data());
    }
}

void RealFft::forward(const float *samples, float *re, float *im) {
    // Needs 2n samples, and room for n + 1 bins in both re and im, which must not overlap.
    const std::size_t n = mHalf;
    deinterleave(n, samples, mRe.data(), mIm.data());
    transform();
    // Z holds the even samples' transform plus i times the odd samples': take them apart and join them.
    const float scale = 1.f / static_cast<float>(2 * n);
    // Z[0] holds the sum of the even samples in its real part and that of the odd ones in its
    // imaginary part. Bin 0 adds them, bin n subtracts them, and both are real. With n = 1, the
    // samples 3 and 1 give bins 2 and 1.
    re[0] = (mRe[0] + mIm[0]) * scale;
    im[0] = 0;
    re[n] = (mRe[0] - mIm[0]) * scale;
    im[n] = 0;
    // The 0.5 supplies the halves that join() leaves out.
    join(n, mRe.data(), mIm.data(), mJoinRe.data(), mJoinIm.data(), 0.5f * scale, re, im);
}

void RealFft::inverse(const float *re, const float *im, float *samples) {
    const std::size_t n = mHalf;
    // No scaling is needed: split() yields twice Z and the unscaled transform multiplies by n,
    // which together cancel the 1 / 2n of forward(). Bins 2 and 1 with n = 1 become Z = 3 - i, and
    // then the samples 3 and 1 again.
    split(n, re, im, mJoinRe.data(), mJoinIm.data(), mRe.data(), mIm.data());
    transform();
    interleave(n, mRe.data(), mIm.data(), samples);
}

} // namespace parlovox::media
