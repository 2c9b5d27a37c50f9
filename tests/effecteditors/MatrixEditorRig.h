// What the matrix editors' tests share: a matrix of rows x columns cells with
// the generator sized for it, as the effects window prepares them, and
// "Arial" drawn with Liberation Sans.
#pragma once

#include "EffectGenerator.h"
#include "EffectTarget.h"
#include "Matrix.h"

#include <QFont>

#include <memory>
#include <vector>

struct MatrixEditorRig
{
    MatrixEditorRig(int rows, int columns)
        : matrix(std::make_unique<CMatrix>(nullptr, 1, columns, rows, nullptr))
    {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        generator.SetTargetCount(rows * columns);
    }

    // The output (after intensity) red of every target at step s.
    std::vector<int> Reds(int s) const
    {
        std::vector<int> reds;
        for (const auto& t : generator.GetColorTargets())
            reds.push_back(t->m_red[size_t(s)]);
        return reds;
    }

    EffectGenerator generator;
    std::unique_ptr<CMatrix> matrix;
};
