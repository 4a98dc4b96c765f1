/** Fixtures shared by the city tests. */
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { vi } from 'vitest';
import { THEME_STORAGE_KEY, ThemeProvider, type Theme } from '../../core/theme/ThemeContext';
import type { Idea } from '../../core/types/idea';
import { IdeaProgressStage } from '../../core/vocabulary';

export function makeIdea(id: string, skillsRequired?: string[], progressPercentage = 10): Idea {
  return {
    id,
    title: `Idea ${id}`,
    overview: '',
    icUserId: 'owner',
    status: 'active',
    executorIds: [],
    progressStage: IdeaProgressStage.IdeaCollection,
    progressPercentage,
    skillsRequired,
  };
}

export function makeIdeas(count: number, skillsRequired?: string[]): Idea[] {
  return Array.from({ length: count }, (_, index) => makeIdea(`i${index + 1}`, skillsRequired));
}

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

/** Renders inside a theme (read from storage as on start-up) and a router that shows the path. */
export function renderCity(view: ReactNode, theme: Theme = 'light') {
  window.localStorage.setItem(THEME_STORAGE_KEY, theme);
  window.localStorage.setItem('hasSeenDarkModeIndicator', 'true');
  const wrap = (node: ReactNode) => (
    <ThemeProvider>
      <MemoryRouter initialEntries={['/']}>
        <Routes>
          <Route path="*" element={node} />
        </Routes>
        <Where />
      </MemoryRouter>
    </ThemeProvider>
  );
  const result = render(wrap(view));
  return { ...result, rerender: (next: ReactNode) => result.rerender(wrap(next)) };
}

/** A stand-in for IntersectionObserver that lets a test report the watched element in view. */
export function mockIntersectionObserver() {
  const observers: { callback: IntersectionObserverCallback; elements: Element[]; options?: IntersectionObserverInit }[] = [];
  class FakeObserver {
    private readonly record: (typeof observers)[number];
    constructor(callback: IntersectionObserverCallback, options?: IntersectionObserverInit) {
      this.record = { callback, elements: [], options };
      observers.push(this.record);
    }
    observe(element: Element) {
      this.record.elements.push(element);
    }
    disconnect() {
      this.record.elements = [];
    }
    unobserve() {}
    takeRecords() {
      return [];
    }
  }
  vi.stubGlobal('IntersectionObserver', FakeObserver);
  return {
    /** The observers still watching something. */
    active: () => observers.filter((observer) => observer.elements.length > 0),
    /** Reports every watched element as in view. */
    showAll: () => {
      for (const observer of observers.filter((o) => o.elements.length > 0)) {
        const entries = observer.elements.map((target) => ({ target, isIntersecting: true }) as IntersectionObserverEntry);
        observer.callback(entries, observer as unknown as IntersectionObserver);
      }
    },
  };
}
