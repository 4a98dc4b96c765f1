import { render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { PageNotBuilt } from './PageNotBuilt';

function open(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/idea/:ideaId/research-lab" element={<PageNotBuilt name="Research lab" />} />
        <Route path="/calm-room" element={<PageNotBuilt name="Calm room" />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('PageNotBuilt', () => {
  it.each([
    ['an idea room', '/idea/i42/research-lab', '← Back to the idea', '/idea/i42'],
    ['any other view', '/calm-room', '← Back to the Dashboard', '/'],
  ])('leads from %s back to where the user came from', (_name, path, label, target) => {
    open(path);
    expect(screen.getByText('This page is not built yet.')).toBeTruthy();
    expect(screen.getByRole('link', { name: label }).getAttribute('href')).toBe(target);
  });
});
