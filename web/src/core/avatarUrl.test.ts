import { describe, expect, it, vi } from 'vitest';
import { resolveAvatarUrl } from './avatarUrl';

vi.mock('./backend', () => ({ resolvedBackendOrigin: () => 'http://127.0.0.1:8765' }));

describe('resolveAvatarUrl', () => {
  it.each([
    ['/api/?name=%F0%9F%94%A8&background=264653', 'http://127.0.0.1:8765/api/?name=%F0%9F%94%A8&background=264653'],
    ['https://photos.example/ada.png', 'https://photos.example/ada.png'],
    ['//cdn.example/a.png', '//cdn.example/a.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['', ''],
  ])('%s -> %s', (url, expected) => {
    expect(resolveAvatarUrl(url)).toBe(expected);
  });

  it('leaves a missing address missing', () => {
    expect(resolveAvatarUrl(undefined)).toBeUndefined();
    expect(resolveAvatarUrl(null)).toBeUndefined();
  });
});
