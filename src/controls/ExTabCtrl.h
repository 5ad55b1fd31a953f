#pragma once
// The tab bar that switches between pages owned by its window.

#include <QTabBar>
#include <QVector>

namespace Veltrano::Torvana {

// Tabs with half the room the style leaves around their captions.
void MakeTabsCompact(QTabBar* tabs);

// Each tab stands for one page; the pages are children of the window, which
// places them, so the control only shows and hides them. The control follows
// its own selection before anyone else connected to currentChanged hears of it.
class CExTabCtrl : public QTabBar
{
    Q_OBJECT

public:
    explicit CExTabCtrl(QWidget* parent = nullptr);

    // Appends a tab and its page (not owned). The first page added is shown at
    // once; later ones are hidden, since a Qt child shows with its parent
    // unless hidden explicitly.
    int AddTab(const QString& caption, QWidget* page);

    // Makes the shown page follow the selected tab: hides the page shown so
    // far and shows the selected one. Nothing changes when they are the same.
    void ShowCurrentPage();

    int GetCurrentPage() const { return m_currentPage; }
    QWidget* GetPage(int index) const;
    int GetPageCount() const { return m_pages.size(); }

private:
    int m_currentPage = -1;
    QVector<QWidget*> m_pages;
};

} // namespace Veltrano::Torvana
