import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { Domain } from '../../core/vocabulary';
import CityView from './CityView';
import { makeIdea, makeIdeas, mockIntersectionObserver, renderCity } from './cityTesting';

const buildings = () =>
  screen.queryAllByRole('button').filter((button) => button.querySelector('svg[data-phase]') !== null);

/** How the page's style reports a #rrggbb colour. */
const rgb = (hex: string) =>
  `rgb(${[1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)).join(', ')})`;
const loadMoreButton = () => screen.getByRole('button', { name: /^Load|^Loading More/ });

describe('CityView', () => {
  let observer: ReturnType<typeof mockIntersectionObserver>;
  beforeEach(() => {
    observer = mockIntersectionObserver();
  });

  it('shows the loading and empty-city texts', () => {
    const { rerender } = renderCity(<CityView ideas={[]} isLoading />);
    expect(screen.getByText('Loading city...')).toBeTruthy();
    rerender(<CityView ideas={[]} isLoading={false} />);
    expect(screen.getByText('The city is empty')).toBeTruthy();
    expect(screen.getByText('Create your first idea to start building!')).toBeTruthy();
  });

  it('shows the city pulse and numbered districts with their plot counts', () => {
    const ideas = [
      makeIdea('l1', [Domain.Legal]),
      makeIdea('t1'),
      makeIdea('l2', [Domain.Legal]),
    ];
    renderCity(<CityView ideas={ideas} isLoading={false} />);
    const pulse = screen.getByTestId('city-pulse');
    expect(within(pulse).getByText('City Pulse')).toBeTruthy();
    expect(within(pulse).getByText('3 visible ideas across 2 districts')).toBeTruthy();
    expect(within(pulse).getByText('2 active plots')).toBeTruthy();
    expect(within(pulse).getByText('1 active plot')).toBeTruthy();

    const sections = screen.getAllByRole('region');
    expect(sections.map((section) => section.getAttribute('aria-label'))).toEqual(['Compliance Court', 'Tech Plaza']);
    expect(within(sections[0]).getByText('District 1')).toBeTruthy();
    expect(within(sections[0]).getByText('2 plots')).toBeTruthy();
    expect(within(sections[1]).getByText('District 2')).toBeTruthy();
    expect(within(sections[1]).getByText('1 plot')).toBeTruthy();
  });

  it('draws the building for the progress with its pill and a bar at least 6 % wide, and opens the idea', () => {
    renderCity(<CityView ideas={[makeIdea('low', undefined, 2), makeIdea('top', undefined, 76)]} isLoading={false} />);
    const [low, top] = buildings();
    expect(within(low).getByText('2%')).toBeTruthy();
    expect(low.querySelector('svg')?.getAttribute('data-phase')).toBe('team');
    expect(within(low).getByTestId('building-progress').style.width).toBe('6%');
    expect(top.querySelector('svg')?.getAttribute('data-phase')).toBe('monetization');
    expect(within(top).getByTestId('building-progress').style.width).toBe('76%');

    fireEvent.click(top);
    expect(screen.getByTestId('where').textContent).toBe('/idea/top');
  });

  it('reveals 15, 30, then 40 ideas before asking for the next page', () => {
    const onLoadMoreIdeas = vi.fn();
    renderCity(<CityView ideas={makeIdeas(40)} isLoading={false} hasMoreIdeas onLoadMoreIdeas={onLoadMoreIdeas} />);
    expect(buildings()).toHaveLength(15);
    expect(loadMoreButton().textContent).toBe('Load More District Activity');

    fireEvent.click(loadMoreButton());
    expect(buildings()).toHaveLength(30);
    fireEvent.click(loadMoreButton());
    expect(buildings()).toHaveLength(40);
    expect(onLoadMoreIdeas).not.toHaveBeenCalled();
    expect(loadMoreButton().textContent).toBe('Load More Ideas');

    fireEvent.click(loadMoreButton());
    expect(onLoadMoreIdeas).toHaveBeenCalledTimes(1);
  });

  it('does not ask for more while a fetch runs or when none exist, and hides the area when all is shown', () => {
    const onLoadMoreIdeas = vi.fn();
    const { rerender } = renderCity(
      <CityView ideas={makeIdeas(10)} isLoading={false} hasMoreIdeas isLoadingMore onLoadMoreIdeas={onLoadMoreIdeas} />,
    );
    const button = loadMoreButton() as HTMLButtonElement;
    expect(button.textContent).toBe('Loading More Ideas...');
    expect(button.disabled).toBe(true);
    expect(observer.active()).toHaveLength(0);

    rerender(<CityView ideas={makeIdeas(10)} isLoading={false} onLoadMoreIdeas={onLoadMoreIdeas} />);
    expect(screen.queryByTestId('city-load-more')).toBeNull();
    expect(onLoadMoreIdeas).not.toHaveBeenCalled();
  });

  it('takes the load-more step when the area comes into view, watching at 10 %', () => {
    const onLoadMoreIdeas = vi.fn();
    renderCity(<CityView ideas={makeIdeas(20)} isLoading={false} hasMoreIdeas onLoadMoreIdeas={onLoadMoreIdeas} />);
    expect(observer.active()).toHaveLength(1);
    expect(observer.active()[0].options?.threshold).toBe(0.1);

    act(() => observer.showAll());
    expect(buildings()).toHaveLength(20);
    act(() => observer.showAll());
    expect(onLoadMoreIdeas).toHaveBeenCalledTimes(1);
  });

  it('starts again at 15 when the list gets shorter and keeps the count when it grows', () => {
    const { rerender } = renderCity(<CityView ideas={makeIdeas(40)} isLoading={false} />);
    fireEvent.click(loadMoreButton());
    expect(buildings()).toHaveLength(30);

    rerender(<CityView ideas={makeIdeas(45)} isLoading={false} />);
    expect(buildings()).toHaveLength(30);

    rerender(<CityView ideas={makeIdeas(35)} isLoading={false} />);
    expect(buildings()).toHaveLength(15);
  });

  it.each([
    ['light', '#f7fbff', '#ddf1ff', 'rgba(125,211,252,0.68)'],
    ['dark', '#132033', '#08111f', 'rgba(34,211,238,0.18)'],
  ] as const)('paints the %s theme', (theme, from, to, tile) => {
    renderCity(<CityView ideas={[makeIdea('a')]} isLoading={false} />, theme);
    const background = screen.getByTestId('city-canvas').style.background;
    expect(background).toContain('radial-gradient');
    expect(background).toContain(`${rgb(from)}, ${rgb(to)}`);
    expect(document.querySelector('[data-part="tile"]')?.getAttribute('fill')).toBe(tile);
  });

  it('lets the strip scroll sideways in a narrow window and wrap in a wide one', () => {
    renderCity(<CityView ideas={[makeIdea('a')]} isLoading={false} />);
    act(() => {
      window.innerWidth = 500;
      window.dispatchEvent(new Event('resize'));
    });
    expect(screen.getByTestId('city-pulse').className).toContain('overflow-x-auto');
    act(() => {
      window.innerWidth = 1024;
      window.dispatchEvent(new Event('resize'));
    });
    expect(screen.getByTestId('city-pulse').className).toContain('flex-wrap');
  });
});
