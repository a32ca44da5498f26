#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// One text per row of a list, folded as FoldedSearch folds them, in one buffer: reading a long list's texts costs no
// allocation per row, and its search walks memory in one run. Rows are added, changed and removed by place.
class FoldedTexts {
public:
    void clear();
    void reserve(int rows);
    int size() const;
    QStringView at(int row) const;

    void append(QStringView text);
    // Empty rows, given their texts with set.
    void insert(int row, int count);
    void set(int row, QStringView text);
    void erase(int first, int last);

private:
    // Small, as a row added at the top moves every place after it.
    struct Place {
        quint32 offset = 0;
        quint32 length = 0;
    };
    Place store(QStringView text);
    void compactIfSparse();

    QString mCharacters;
    std::vector<Place> mPlaces;
    // Characters of changed or removed rows still in the buffer.
    qsizetype mUnused = 0;
};
