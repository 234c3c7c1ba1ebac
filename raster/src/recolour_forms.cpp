#include "recolour_forms.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace vemora {

bool DeriveNibbleForm(const std::uint8_t* table, NibbleForm* form) {
    bool carries[16][16];
    for (int h = 0; h < 16; ++h) form->base[h] = table[16 * h];
    for (int l = 0; l < 16; ++l) {
        // Every row must rise from its first entry by one step, or by one
        // more where the low nibble's share carries.
        const auto rise = [&](int h) { return static_cast<std::uint8_t>(table[16 * h + l] - table[16 * h]); };
        const auto fits = [&](std::uint8_t step) {
            for (int h = 0; h < 16; ++h)
                if (static_cast<std::uint8_t>(rise(h) - step) > 1) return false;
            return true;
        };
        std::uint8_t step = rise(0);
        if (!fits(step)) {
            --step;  // row 0 carries: the step is one less
            if (!fits(step)) return false;
        }
        form->step[l] = step;
        for (int h = 0; h < 16; ++h) carries[h][l] = rise(h) != step;
    }
    // Carries that come with a threshold, a low nibble carrying in every row
    // whose bar lies below its rank, are nested: rank each low nibble by the
    // rows that carry on it, bar each row at the highest rank it does not
    // carry on (l = 0 never carries). Other carries fail the check below.
    for (int l = 0; l < 16; ++l) {
        form->rank[l] = 0;
        for (int h = 0; h < 16; ++h) form->rank[l] = static_cast<std::uint8_t>(form->rank[l] + carries[h][l]);
    }
    for (int h = 0; h < 16; ++h) {
        form->bar[h] = 0;
        for (int l = 0; l < 16; ++l)
            if (!carries[h][l]) form->bar[h] = std::max(form->bar[h], form->rank[l]);
    }
    for (int c = 0; c < 256; ++c) {
        const int h = c >> 4, l = c & 15;
        if (static_cast<std::uint8_t>(form->base[h] + form->step[l] + (form->rank[l] > form->bar[h] ? 1 : 0)) !=
            table[c])
            return false;
    }
    return true;
}

namespace {

bool IsIdentity(const std::uint8_t* table) {
    for (int c = 0; c < 256; ++c)
        if (table[c] != c) return false;
    return true;
}

}  // namespace

bool DeriveChannelForms(const PixelTables& tables, ChannelForms* forms) {
    const std::uint8_t* const channels[3] = {tables.red, tables.green, tables.blue};
    const std::uint8_t* distinct[3] = {};
    *forms = ChannelForms{};
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t byte = 0xFFu << (8 * k);
        if (IsIdentity(channels[k])) {
            forms->kept |= byte;
            continue;
        }
        int i = 0;
        while (i < forms->count && !std::equal(channels[k], channels[k] + 256, distinct[i])) ++i;
        if (i == forms->count) {
            if (!DeriveNibbleForm(channels[k], &forms->form[i])) return false;
            distinct[forms->count++] = channels[k];
        }
        forms->bytes[i] |= byte;
    }
    return true;
}

bool DeriveLinearForm(const std::uint8_t* table, LinearForm* form) {
    // Over the whole table floor((a * c + b) / d) rises by 255 * a / d give
    // or take one, which leaves a few a for each d; the entries then bound b
    // from both sides. The smallest d first.
    const int rise = table[255] - table[0];
    for (int d = 1; d <= 128; ++d)
        for (int a = std::max(0, (rise - 1) * d / 255); 255 * a <= (rise + 1) * d; ++a) {
            int low = 0, high = INT_MAX;
            for (int c = 0; c < 256 && low <= high; ++c) {
                low = std::max(low, d * table[c] - a * c);
                high = std::min(high, d * table[c] + d - 1 - a * c);
            }
            if (low > high) continue;
            // The same line over a denominator in (64, 128].
            const int k = 128 / d;
            const LinearForm f{k * a, k * low, k * d, ((1 << 22) + k * d - 1) / (k * d)};
            for (int c = 0; c < 256; ++c)
                if (((f.a * c + f.b) * f.multiplier >> 16) >> 6 != table[c]) return false;
            *form = f;
            return true;
        }
    return false;
}

namespace {

// Bright entries, grey first: exact results differ from a mean only near
// black, so these tell a wrong mean from the right one without a full check.
constexpr int kBrightEntries[][2] = {{128, 255}, {255, 255}, {192, 160}, {160, 192}, {250, 131}, {131, 250},
                                     {211, 173}, {173, 211}, {140, 139}, {139, 140}, {255, 200}, {200, 255}};

// The mean as the vector code computes it.
int MeanOf(const MeanForm& form, int grey, int c) {
    return ((form.a * c + form.b * grey) * form.multiplier >> 16) >> form.shift;
}

}  // namespace

bool MeanFormPays(const std::uint8_t* byGrey, std::size_t area, std::size_t halvesArea, std::size_t meanArea) {
    if (area >= meanArea) return true;
    MeanForm first;
    int d = 2;
    return area >= halvesArea && NextMeanWeights(byGrey, d, &first) && first.a == first.b;
}

bool NextMeanWeights(const std::uint8_t* byGrey, int& d, MeanForm* form) {
    // With a + b = d the mean is c + floor(b * (grey - c) / d): at grey 255
    // and c 128 it rises by floor(127 * b / d), which leaves at most one b
    // for each d.
    const int rise = byGrey[255 * 256 + 128] - 128;
    if (rise < 0) return false;
    for (; d <= 127; ++d) {
        const int b = (rise * d + 126) / 127;
        if (127 * b >= (rise + 1) * d) continue;
        MeanForm f;
        f.a = d - b;
        f.b = b;
        // x / d for every x below 2^15: with 2^shift < d <= 2^(shift + 1) the
        // multiplier's excess over 2^(16 + shift) / d stays below the step
        // between two quotients.
        f.shift = std::bit_width(static_cast<unsigned>(d - 1)) - 1;
        f.multiplier = ((1 << (16 + f.shift)) + d - 1) / d;
        if (std::all_of(std::begin(kBrightEntries), std::end(kBrightEntries),
                        [&](const int* e) { return MeanOf(f, e[0], e[1]) == byGrey[e[0] * 256 + e[1]]; })) {
            *form = f;
            return true;
        }
    }
    return false;
}

}  // namespace vemora
