import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import {
  systemNotificationState,
  turnOffSystemNotifications,
  turnOnSystemNotifications,
  type SystemNotificationState,
} from '../../core/notifications/systemNotifications';
import { SystemNotificationsSwitch } from './SystemNotificationsSwitch';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/notifications/systemNotifications', () => ({
  systemNotificationState: vi.fn(),
  turnOnSystemNotifications: vi.fn(),
  turnOffSystemNotifications: vi.fn(),
}));

function startIn(state: SystemNotificationState) {
  vi.mocked(systemNotificationState).mockResolvedValue(state);
  render(<SystemNotificationsSwitch />);
}

describe('SystemNotificationsSwitch', () => {
  beforeEach(() => {
    vi.mocked(useAuth).mockReturnValue({ currentUser: { id: 'u1' } } as ReturnType<typeof useAuth>);
    vi.mocked(turnOnSystemNotifications).mockReset();
    vi.mocked(turnOffSystemNotifications).mockReset();
  });

  it('asks for permission only when the person turns the switch on', async () => {
    startIn('off');
    const toggle = await screen.findByRole('switch', { name: 'System notifications' });
    expect(toggle.getAttribute('aria-checked')).toBe('false');
    expect(turnOnSystemNotifications).not.toHaveBeenCalled();
    vi.mocked(turnOnSystemNotifications).mockResolvedValue('on');
    fireEvent.click(toggle);
    expect(turnOnSystemNotifications).toHaveBeenCalledWith('u1');
    expect(await screen.findByRole('switch', { checked: true })).toBeTruthy();
  });

  it('turns them off for the person without touching the browser', async () => {
    startIn('on');
    vi.mocked(turnOffSystemNotifications).mockResolvedValue('off');
    fireEvent.click(await screen.findByRole('switch', { checked: true }));
    expect(turnOffSystemNotifications).toHaveBeenCalledWith('u1');
    expect(await screen.findByRole('switch', { checked: false })).toBeTruthy();
  });

  it('explains a refusal in the browser and offers no switch that cannot work', async () => {
    startIn('blocked');
    expect(await screen.findByText(/blocked for this site/)).toBeTruthy();
    expect(screen.queryByRole('switch')).toBeNull();
  });

  it('shows nothing where there is no push service', async () => {
    startIn('unsupported');
    await Promise.resolve();
    expect(screen.queryByRole('switch')).toBeNull();
    expect(screen.queryByText(/notifications/i)).toBeNull();
  });
});
