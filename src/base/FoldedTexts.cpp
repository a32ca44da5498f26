/*
 * Keeps the texts of all rows in one buffer, with an offset and a length per row pointing into it.
 * New text goes to the end, and replaced or erased text is only counted as unused until compaction
 * copies the live pieces over. A view returned by at points into the buffer, so it must not be
 * kept across a change.
 */
#include "FoldedTexts.hpp"

#include "FoldedSearch.hpp"

namespace {

size_t place(int row) {
    return static_cast<size_t>(row);
}

} // namespace

void FoldedTexts::clear() {
    mCharacters = QString();
    mPlaces = {};
    mUnused = 0;
}

void FoldedTexts::reserve(int rows) {
    mPlaces.reserve(place(rows));
}

int FoldedTexts::size() const {
    return static_cast<int>(mPlaces.size());
}

QStringView FoldedTexts::at(int row) const {
    const Place &text = mPlaces[place(row)];
    return QStringView(mCharacters).sliced(text.offset, text.length);
}

void FoldedTexts::append(QStringView text) {
    mPlaces.push_back(store(text));
}

void FoldedTexts::insert(int row, int count) {
    mPlaces.insert(mPlaces.begin() + row, place(count), Place());
}

void FoldedTexts::set(int row, QStringView text) {
    // The old length is counted before store's result overwrites the place.
    mUnused += mPlaces[place(row)].length;
    mPlaces[place(row)] = store(text);
    compactIfSparse();
}

void FoldedTexts::erase(int first, int last) {
    for (int row = first; row <= last; ++row)
        mUnused += mPlaces[place(row)].length;
    mPlaces.erase(mPlaces.begin() + first, mPlaces.begin() + last + 1);
    compactIfSparse();
}

FoldedTexts::Place FoldedTexts::store(QStringView text) {
    const Place stored{static_cast<quint32>(mCharacters.size()), static_cast<quint32>(text.size())};
    mCharacters.append(text);
    // Taken after the append, which may move the buffer; the offset stays right either way.
    QChar *begin = mCharacters.data() + stored.offset;
    FoldedSearch::fold(begin, begin + stored.length);
    return stored;
}

void FoldedTexts::compactIfSparse() {
    // Rows changed many times over leave their old texts behind; once they are most of the buffer it is written anew.
    if (mUnused < 4096 || mUnused < mCharacters.size() / 2)
        return;
    QString characters;
    characters.reserve(mCharacters.size() - mUnused);
    for (auto &text : mPlaces) {
        const auto offset = static_cast<quint32>(characters.size());
        characters.append(QStringView(mCharacters).sliced(text.offset, text.length));
        text.offset = offset;
    }
    mCharacters = std::move(characters);
    mUnused = 0;
}
