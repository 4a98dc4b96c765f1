import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { useOneTimeSetup } from './core/useOneTimeSetup';

vi.mock('./core/useOneTimeSetup', () => ({ useOneTimeSetup: vi.fn() }));

describe('App', () => {
  it('marks itself ready for end-to-end tests, shows the start screen and starts the one-time setup', () => {
    render(<App />);
    const frame = screen.getByTestId('app-ready');
    expect(frame.textContent).toContain('Quillmere');
    expect(frame.textContent).toContain('Do what you love.');
    expect(useOneTimeSetup).toHaveBeenCalled();
  });
});
