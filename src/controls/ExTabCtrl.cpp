#include "controls/ExTabCtrl.h"

namespace Veltrano::Torvana {

CExTabCtrl::CExTabCtrl(QWidget* parent) : QTabBar(parent)
{
    // Connected in the constructor, so this runs before any slot the window
    // connects later.
    connect(this, &QTabBar::currentChanged, this, &CExTabCtrl::ShowCurrentPage);
}

QWidget* CExTabCtrl::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int CExTabCtrl::AddTab(const QString& caption, QWidget* page)
{
    // The page goes into the list first: adding the first tab selects it, and
    // the selection change must already find its page.
    m_pages.append(page);
    const bool first = count() == 0;
    if (!first && page)
        page->hide();
    const int index = addTab(caption);
    if (first)
        ShowCurrentPage();
    return index;
}

void CExTabCtrl::ShowCurrentPage()
{
    const int selected = currentIndex();
    if (m_currentPage == selected)
        return;
    if (QWidget* previous = GetPage(m_currentPage))
        previous->hide();
    m_currentPage = selected;
    if (QWidget* page = GetPage(m_currentPage))
        page->show();
}

} // namespace Veltrano::Torvana
